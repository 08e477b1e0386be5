// The editor's window pressed with the mouse where its panels and objects are drawn: a map
// made, saved and reopened from the save list; the slot field; refused links; the object
// list; the palette; the save list's times, cancel and empty start; a damaged main file; a
// save whose autosave fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/AtomicFile.h"
#include "game/homebase/mapeditor/EditorPaths.h"
#include "tests/game/homebase/mapeditor/MapEditorTestSupport.h"

using namespace game;
using namespace game::mapeditor;
using namespace mapeditortest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Tests the map editor from the outside: input goes in as clicks, typed text and keys, and the
// results are read back from the editor's objects, from the text on its panels and from the files
// on disk. A test that needs an existing map writes its save files before Open, because the start
// reads them and decides between opening a map and showing the save list. With Open(false) the
// test itself waits for that list. Object ids come from the file or, for objects placed by hand,
// count up from 1 in the order of placing.
PathNodeObj* Node(MapEditor& e, int32_t objId) { return dynamic_cast<PathNodeObj*>(e.GetMapObject(objId)); }
BuildingObj* Building(MapEditor& e, int32_t objId) { return dynamic_cast<BuildingObj*>(e.GetMapObject(objId)); }

// Gives a marker text instead of failing when the child or its Label is absent, so the caller's
// comparison fails and its message names the child that was looked for.
std::string LabelOf(engine::GameObject& cell, const char* child) {
    engine::GameObject* o = cell.FindChild(child);
    auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "<no " + std::string(child) + ">";
}

// Building 1 on slot 3 at (1, 2); a tree (2) and a grass surface (3); path nodes 4, 5, 7
// with 4 linked to 5 and 7.
MapData LinkedMap() {
    MapData map;
    BuildingObjData b;
    // The slot (pos) and the place on the map (x, y) are separate values: slot 3 says nothing
    // about where the building stands.
    b.type = 1, b.id = 1, b.objId = 1, b.pos = 3, b.x = 1, b.y = 2;
    map.buildings = {b};
    CommonObjData tree, grass;
    tree.type = 2, tree.id = 1, tree.objId = 2, tree.x = -6, tree.y = 5;
    grass.type = 3, grass.id = 11, grass.objId = 3, grass.x = 6, grass.y = 6;
    map.commonObjs = {tree, grass};
    PathNodeObjData n4, n5, n7;
    n4.type = n5.type = n7.type = 4;
    n4.objId = 4, n5.objId = 5, n7.objId = 7;
    n4.x = -3, n4.y = -4, n5.x = 3, n5.y = -4, n7.y = -8;
    // A link is written at both of its ends: 4 names 5 and 7, and each of them names 4. Nodes 5
    // and 7 are not linked to each other, which leaves one link free for a test to add.
    n4.links = {5, 7};
    n5.links = {4};
    n7.links = {4};
    map.pathNodes = {n4, n5, n7};
    return map;
}

// Nothing is written before Open, so the map starts empty and the first object placed gets id 1.
TEST_F(MapEditorWindowTest, AMapMadeInTheWindowIsSavedAndReopenedFromTheSaveListByteForByte) {
    ASSERT_NO_FATAL_FAILURE(Open());
    MapEditorView& v = View();

    // Two buildings, each given its own slot in the object panel.
    Click(Cell(*v.objectList.buildingGridView, 0));  // 工坊
    // The click in the palette prepares an object and the click on the map puts it down, so the
    // two have to come in this order.
    ClickMap({-6, 4});
    Click(Cell(*v.objectList.buildingGridView, 1));  // 杂货铺
    ClickMap({6, 4});
    ASSERT_NE(Building(*editor, 1), nullptr);
    ASSERT_NE(Building(*editor, 2), nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickObject(1));
    EXPECT_TRUE(v.objectInfo.buildingPart->ActiveInHierarchy());
    EXPECT_EQ(v.objectInfo.textName->Text(), "工坊 1");
    // The slots have to differ: a map with two buildings on one slot breaks the file's invariants,
    // and the Save below would then leave the main file unwritten.
    TypeInto(*v.objectInfo.inputBuildingPos, "1");
    ASSERT_NO_FATAL_FAILURE(ClickObject(2));
    TypeInto(*v.objectInfo.inputBuildingPos, "2");
    EXPECT_EQ(Building(*editor, 1)->pos, 1);
    EXPECT_EQ(Building(*editor, 2)->pos, 2);

    // Three path nodes from the functional tab; Escape drops the node that stays prepared.
    Click(*v.objectList.tabs[3]);
    Click(Cell(*v.objectList.functionalGridView, 0));  // 路径点
    // One press in the palette serves for all three clicks, since a new node is prepared after
    // each placing. The nodes get ids 3, 4 and 5 at x -4, 0 and 4.
    for (float x : {-4.0f, 0.0f, 4.0f}) ClickMap({x, -4});
    driver.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(editor->preparedObject);
    PathNodeObj* n3 = Node(*editor, 3);
    ASSERT_NE(n3, nullptr);
    ASSERT_NE(Node(*editor, 5), nullptr);

    // 3 linked to 4 and to 5; the link to 5 chosen in the list and deleted.
    ASSERT_NO_FATAL_FAILURE(ClickObject(3));
    EXPECT_TRUE(v.objectInfo.pathNodePart->ActiveInHierarchy());
    // Adding a link ends the link mode but leaves node 3 selected, so the button is pressed again
    // for the second link and that one starts from node 3 as well.
    Click(*v.objectInfo.buttonAddLink);
    ASSERT_NO_FATAL_FAILURE(ClickObject(4));
    Click(*v.objectInfo.buttonAddLink);
    ASSERT_NO_FATAL_FAILURE(ClickObject(5));
    EXPECT_EQ(ui->textTip, Tips::TIP_SELECT);
    ASSERT_THAT(ui->linkList, ElementsAre(4, 5));
    EXPECT_EQ(LabelOf(Cell(*v.objectInfo.linkGridView, 1), "textName"), "连接-路径点5");
    Click(Cell(*v.objectInfo.linkGridView, 1));
    EXPECT_TRUE(Cell(*v.objectInfo.linkGridView, 1).FindChild("selectObj")->ActiveSelf());
    EXPECT_FALSE(Cell(*v.objectInfo.linkGridView, 0).FindChild("selectObj")->ActiveSelf());
    // Deletes the link of the chosen row: row 1 of the list 4, 5 is the link to node 5. It has to
    // go from both ends, so node 5 is asked too.
    Click(*v.objectInfo.buttonDeleteLink);
    EXPECT_THAT(ui->linkList, ElementsAre(4));
    EXPECT_EQ(Node(*editor, 5)->FindLink(3), nullptr);
    // Node 5 lost its last link: it is listed again.
    EXPECT_EQ(ui->mapObjList.back().text, "落单的路径点");

    // The diameter slider pressed half way: 0.1 + (5 - 0.1) / 2.
    ClickSlider(*v.objectInfo.sliderPathPosRange, 0.5f);
    EXPECT_NEAR(n3->diameter, 2.55f, 0.01f);
    EXPECT_NEAR(n3->rangeUp->GetTransform().LocalScale().x, 2.55f, 0.01f);
    // The expected text is made from the diameter itself, because a value inside the tolerance
    // above, such as 2.543, would be shown as 2.54 and not 2.55.
    EXPECT_EQ(v.objectInfo.textDiameter->Text(), fmt::format("{:.2f}", n3->diameter));

    // The zoom slider pressed three quarters along: 0.5 × 10^0.75.
    ClickSlider(*v.mapScale.sliderScale, 0.75f);
    // The scale grows by powers of ten along the slider: 10^0.75 is about 5.623, and half of that
    // is 2.81.
    EXPECT_NEAR(MapEditorLogic::Instance().scale, 2.81f, 0.01f);
    EXPECT_NEAR(editor->viewPort->GetTransform().LocalScale().x, 2.81f, 0.01f);
    EXPECT_EQ(v.mapScale.textScale->Text(), "X2.81");

    Click(*v.top.buttonSave);
    // The raw bytes are kept for the comparison at the end of the test; the decoded map below
    // serves the checks of single values.
    auto saved = engine::ReadWholeFile(SaveManager::Instance().MainPath());
    ASSERT_TRUE(saved.ok);
    const MapData map = Read(SaveManager::Instance().MainPath());
    ASSERT_EQ(map.buildings.size(), 2u);
    EXPECT_EQ(map.buildings[0].pos, 1);
    EXPECT_EQ(map.buildings[1].pos, 2);
    ASSERT_EQ(map.pathNodes.size(), 3u);
    EXPECT_THAT(map.pathNodes[0].links, ElementsAre(4));
    EXPECT_EQ(ValidateMapData(map), "");
    EXPECT_EQ(ui->textTip, "已保存默认存档。");

    // A later change goes to an autosave only, so the next start offers the list.
    driver.Key(engine::KeyCode::RightArrow);
    // An autosave is due once more than 5000 ms have passed since the first change, and it is the
    // next step of the host that writes it.
    host.Clock().AdvanceMs(6000);
    host.Step();
    // The Save above already used autosave 1 before it wrote the main file, so this change lands
    // in autosave 2.
    EXPECT_FLOAT_EQ(Read(SaveManager::Instance().AutoSavePath(2)).pathNodes[0].x, -3.99f);
    Close();

    ASSERT_NO_FATAL_FAILURE(Open(false));
    ASSERT_TRUE(host.RunUntil([&] { return View().selectSaveFile.panel->ActiveInHierarchy(); }, 120));
    auto& saves = *View().selectSaveFile.gridView;
    // Gives the list one more frame after its panel appears, before its rows are read and clicked.
    host.Step();
    engine::GameObject& row = Cell(saves, 0);
    EXPECT_EQ(LabelOf(row, "textName"), "默认存档");
    EXPECT_EQ(LabelOf(row, "textTime"), SaveTimeText(map.saveTime));
    EXPECT_EQ(LabelOf(Cell(saves, 1), "textName"), "自动存档2");
    // The row has to be chosen first: its OK button sits under buttonObj, which is inactive until
    // the row is selected.
    Click(row);
    Click(*row.FindChild("buttonObj")->FindChild("buttonOK"));
    ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 30));
    EXPECT_FALSE(View().selectSaveFile.panel->ActiveInHierarchy());
    MapData reopened = editor->GetMapData();
    // The save time is copied from the file, so everything else in the text must come from the
    // reopened objects. Equal bytes then show that loading and saving lose nothing, and that the
    // main file was opened and not the autosave with x -3.99.
    reopened.saveTime = map.saveTime;
    EXPECT_EQ(WriteMapData(reopened), saved.content);
}

TEST_F(MapEditorWindowTest, TheSlotFieldTakesAWholeNumberAtTheEndOfTheEdit) {
    MapData map = MapAt(5, 2);  // buildings 1 and 2 on slots 1 and 2
    // Puts the two buildings ten units apart, so that a click meant for one does not land on the
    // other.
    map.buildings[0].x = -5;
    map.buildings[1].x = 5;
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), map));
    ASSERT_NO_FATAL_FAILURE(Open());
    MapEditorView& v = View();
    auto& saves = SaveManager::Instance();
    BuildingObj* first = Building(*editor, 1);
    ASSERT_NO_FATAL_FAILURE(ClickObject(1));
    auto& field = *v.objectInfo.inputBuildingPos;
    EXPECT_EQ(field.Text(), "1");
    const float zoom = MapEditorLogic::Instance().scale;
    // The refused texts are a negative number, letters, digits with a letter after them, nothing
    // at all, and a number above 2147483647, the largest int32_t. The text 1 is valid but equals
    // the slot already held, so it must not count as a change either.
    for (const char* text : {"-1", "abc", "4x", "", "1", "99999999999"}) {
        TypeInto(field, text);
        EXPECT_EQ(first->pos, 1) << text;
        EXPECT_EQ(field.Text(), "1") << text;  // the field shows the slot that holds
    }
    EXPECT_FALSE(saves.fileChanged);
    EXPECT_FLOAT_EQ(MapEditorLogic::Instance().scale, zoom);  // "-" typed, not the zoom key

    // While the field has the keys, the arrows move its caret, not the building.
    Click(field);
    driver.Key(engine::KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(first->GetTransform().LocalPosition().x, -5);

    // An edit ends when another building is clicked: it goes to the building it was typed for.
    driver.Key(engine::KeyCode::End);
    // With the caret at the end, Backspace removes the 1 that the field showed, so the typed 12
    // becomes the whole text and not a part of 112 or 121.
    driver.Key(engine::KeyCode::Backspace);
    driver.Type("12");
    // This one click does two things whose order matters: the edit ends and is written to building
    // 1, and then building 2 is selected. The other way round, 12 would go to building 2.
    ASSERT_NO_FATAL_FAILURE(ClickObject(2));
    EXPECT_EQ(first->pos, 12);
    EXPECT_EQ(Building(*editor, 2)->pos, 2);
    EXPECT_EQ(field.Text(), "2");
    EXPECT_TRUE(saves.fileChanged);
    EXPECT_EQ(ui->mapObjList.front().text, "工坊 1 pos 12");
}

TEST_F(MapEditorWindowTest, ANodeIsNotLinkedToItselfNorTwiceToAnother) {
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), LinkedMap()));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ClickObject(5));
    // The button is pressed once for all three attempts: a refused link leaves the mode on, so
    // another node can be clicked straight away, and the link that succeeds turns it off.
    Click(*View().objectInfo.buttonAddLink);
    ASSERT_NO_FATAL_FAILURE(ClickObject(5));
    EXPECT_EQ(ui->textTip, Tips::TIP_LINK_SELF);
    EXPECT_TRUE(editor->modeAddLink);
    ASSERT_NO_FATAL_FAILURE(ClickObject(4));  // 5 and 4 are linked already
    EXPECT_EQ(ui->textTip, Tips::TIP_LINK_REPEATED);
    EXPECT_TRUE(editor->modeAddLink);
    EXPECT_THAT(Node(*editor, 5)->GetData().links, ElementsAre(4));
    EXPECT_THAT(Node(*editor, 4)->GetData().links, ElementsAre(5, 7));
    // Refused links must not mark the map as changed, or an autosave would follow although nothing
    // differs.
    EXPECT_FALSE(SaveManager::Instance().fileChanged);
    ASSERT_NO_FATAL_FAILURE(ClickObject(7));  // a node not yet linked to 5 still can be
    EXPECT_FALSE(editor->modeAddLink);
    EXPECT_THAT(Node(*editor, 5)->GetData().links, ElementsAre(4, 7));
    // The new link has to be entered at node 7 as well as at node 5 for the map to stay valid.
    EXPECT_EQ(ValidateMapData(editor->GetMapData()), "");
}

TEST_F(MapEditorWindowTest, TheAppearanceButtonsPreviewAndTheTitleButtonMovesTheTitle) {
    MapData map = LinkedMap();
    BuildingObjData flag = map.buildings[0];
    // The copy needs its own object id and its own slot, since building 1 already holds slot 3.
    flag.id = 3, flag.objId = 8, flag.pos = 4, flag.x = 8, flag.y = -6;  // a simple building
    map.buildings.push_back(flag);
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), map));
    ASSERT_NO_FATAL_FAILURE(Open());
    MapEditorView& v = View();
    BuildingObj* workshop = Building(*editor, 1);
    ASSERT_NO_FATAL_FAILURE(ClickObject(1));
    EXPECT_TRUE(v.objectInfo.buttonChangeTitlePos->GetGameObject().ActiveInHierarchy());
    // Its looks are 101, 102 and 103; it shows the second.
    EXPECT_EQ(workshop->previewAppearance, 102);
    Click(*v.objectInfo.buttonAppearanceRight);
    EXPECT_EQ(workshop->previewAppearance, 103);
    // The looks go round in a ring: right from 103 comes to 101, and left from 101 goes back to
    // 103.
    Click(*v.objectInfo.buttonAppearanceRight);
    EXPECT_EQ(workshop->previewAppearance, 101);
    Click(*v.objectInfo.buttonAppearanceLeft);
    EXPECT_EQ(workshop->previewAppearance, 103);
    // The look shown is a preview and no part of the saved map, so stepping through it leaves the
    // map unchanged.
    EXPECT_FALSE(SaveManager::Instance().fileChanged);

    Click(*v.objectInfo.buttonChangeTitlePos);
    EXPECT_EQ(ui->textTip, Tips::TIP_EDIT_TITLE);
    const float titleY = workshop->titleTransform->LocalPosition().y;
    // In the title mode the arrow moves the title by one step, where it would otherwise move the
    // selected building. The title's height is read beforehand to have something to compare with.
    driver.Key(engine::KeyCode::UpArrow);
    EXPECT_TRUE(workshop->customTitlePos);
    EXPECT_FLOAT_EQ(workshop->titleY, titleY + MapEditor::ARROW_STEP);
    EXPECT_FLOAT_EQ(workshop->GetTransform().LocalPosition().y, 2);  // the building stays
    driver.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(editor->editBuildingTitleMode);

    ASSERT_NO_FATAL_FAILURE(ClickObject(8));
    EXPECT_FALSE(v.objectInfo.buttonChangeTitlePos->GetGameObject().ActiveInHierarchy());
}

TEST_F(MapEditorWindowTest, TheObjectListCentresAndSelectsAndItsToggleHidesIt) {
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), LinkedMap()));
    ASSERT_NO_FATAL_FAILURE(Open());
    MapEditorView& v = View();
    auto& list = *v.mapObjectList.gridView;
    EXPECT_EQ(LabelOf(Cell(list, 0), "textName"), "工坊 1 pos 3");
    EXPECT_EQ(LabelOf(Cell(list, 1), "textName"), "大树");
    EXPECT_EQ(list.ItemCount(), 3);  // the linked nodes are left out
    // A click on a row selects the object and also moves the map by the opposite of its position:
    // the tree at (-6, 5) gives a pan of (6, -5), which brings it to the centre.
    Click(Cell(list, 1));
    EXPECT_EQ(editor->selectedMapObject.Get(), editor->GetMapObject(2));
    const engine::Vec3 pan = editor->mapView->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(pan.x, 6);
    EXPECT_FLOAT_EQ(pan.y, -5);
    EXPECT_EQ(v.objectInfo.textType->Text(), "物件");
    EXPECT_EQ(v.objectInfo.textName->Text(), "大树");
    EXPECT_FALSE(v.objectInfo.buildingPart->ActiveInHierarchy());

    Click(*v.top.buttonMapObjList);
    EXPECT_FALSE(v.mapObjectList.panel->ActiveInHierarchy());
    Click(*v.top.buttonMapObjList);
    EXPECT_TRUE(v.mapObjectList.panel->ActiveInHierarchy());

    // Deleting from the object panel takes the object off the map and off the list.
    Click(*v.objectInfo.buttonDelete);
    EXPECT_EQ(editor->GetMapObject(2), nullptr);
    EXPECT_FALSE(v.objectInfo.panel->ActiveInHierarchy());
    EXPECT_EQ(list.ItemCount(), 2);
}

TEST_F(MapEditorWindowTest, ThePaletteShowsEachTabsEntriesWithTheirIcons) {
    ASSERT_NO_FATAL_FAILURE(Open());
    MapEditorView& v = View();
    struct Tab {
        int32_t index;
        std::vector<std::string> names;
        std::string firstIcon;
    };
    // The building tab is open from the start, so it comes last here: by then another tab is open
    // and the click really has to bring its page back.
    for (const Tab& tab : std::vector<Tab>{
             {1, {"大树", "岩石", "路灯"}, "Assets/Art/Wonderland/Tree.png"},
             {2, {"草地", "石板路"}, "Assets/Art/Wonderland/Grass.png"},
             {3, {"路径点"}, EditorPaths::PATH_NODE_IMAGE},
             {0, {"工坊", "杂货铺", "旗杆"}, "Assets/Art/Wonderland/Buildings/Workshop.png"}}) {
        Click(*v.objectList.tabs[tab.index]);
        // The tab's own page shows, the others are away.
        for (int32_t other = 0; other < 4; ++other)
            EXPECT_EQ(v.objectList.GridOf(other)->GetGameObject().ActiveInHierarchy(), other == tab.index) << tab.index;
        auto& palette = *v.objectList.GridOf(tab.index);
        ASSERT_EQ(palette.ItemCount(), static_cast<int32_t>(tab.names.size())) << tab.index;
        for (size_t i = 0; i < tab.names.size(); ++i)
            EXPECT_EQ(LabelOf(Cell(palette, static_cast<int32_t>(i)), "textName"), tab.names[i]);
        auto* icon = Cell(palette, 0).FindChild("imageIcon")->GetComponent<engine::Image>();
        // Checked before the comparison, because an icon without a sprite would otherwise equal an
        // asset that was not loaded.
        ASSERT_TRUE(icon->GetSprite()) << tab.index;
        EXPECT_EQ(icon->GetSprite(), host.Assets().GetLoaded<engine::Sprite>(tab.firstIcon)) << tab.index;
    }
    // A land object picked from its tab follows the mouse until placed.
    Click(*v.objectList.tabs[1]);
    Click(Cell(*v.objectList.landObjGridView, 2));
    ASSERT_TRUE(editor->preparedObject);
    EXPECT_EQ(editor->preparedObject->id, 3);
    EXPECT_EQ(ui->textTip, Tips::TIP_CREATE_OBJ);
}

TEST_F(MapEditorWindowTest, TheSaveListShowsTimesTakesASelectionBackAndStartsEmpty) {
    // The host's clock starts at midnight, so one hour earlier reads 23:00:00, and the autosave,
    // 60000 ms later, reads 23:01:00. Being newer than the main file, the autosave makes the list
    // appear.
    const int64_t t = host.Engine().UtcNowMs() - 3600000;
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), MapAt(t, 1)));
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().AutoSavePath(4), MapAt(t + 60000, 2)));
    const auto mainBytes = engine::ReadWholeFile(SaveManager::Instance().MainPath()).content;
    ASSERT_NO_FATAL_FAILURE(Open(false));
    ASSERT_TRUE(host.RunUntil([&] { return View().selectSaveFile.panel->ActiveInHierarchy(); }, 120));
    host.Step();
    auto& saves = *View().selectSaveFile.gridView;
    EXPECT_EQ(LabelOf(Cell(saves, 0), "textTime"), "2025-12-31 23:00:00");
    EXPECT_EQ(LabelOf(Cell(saves, 1), "textName"), "自动存档4");
    EXPECT_EQ(LabelOf(Cell(saves, 1), "textTime"), "2025-12-31 23:01:00");
    for (int32_t i : {0, 1}) EXPECT_FALSE(Cell(saves, i).FindChild("buttonObj")->ActiveSelf());

    Click(Cell(saves, 1));
    EXPECT_TRUE(Cell(saves, 1).FindChild("buttonObj")->ActiveSelf());
    EXPECT_FALSE(Cell(saves, 0).FindChild("buttonObj")->ActiveSelf());
    // Cancel takes back the choice of the row and nothing more: the list stays open and no map is
    // started.
    Click(*Cell(saves, 1).FindChild("buttonObj")->FindChild("buttonCancel"));
    EXPECT_FALSE(Cell(saves, 1).FindChild("buttonObj")->ActiveSelf());
    EXPECT_FALSE(editor->started);

    // Starting empty passes over both files without touching them, which the comparison with
    // mainBytes shows for the main file.
    Click(*View().selectSaveFile.buttonStartEmpty);
    ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 30));
    EXPECT_TRUE(editor->objs.empty());
    EXPECT_FALSE(View().selectSaveFile.panel->ActiveInHierarchy());
    EXPECT_EQ(engine::ReadWholeFile(SaveManager::Instance().MainPath()).content, mainBytes);
    // The ring goes on after the newest autosave.
    ASSERT_TRUE(SaveManager::Instance().AutoSave());
    EXPECT_TRUE(std::filesystem::exists(SaveManager::Instance().AutoSavePath(5)));
}

TEST_F(MapEditorWindowTest, ADamagedMainFileIsKeptAsideAndTheTipSaysSo) {
    const auto main = SaveManager::Instance().MainPath();
    std::filesystem::create_directories(main.parent_path());
    // The text breaks off in the middle of an object, so it cannot be parsed as JSON.
    ASSERT_TRUE(engine::WriteFileAtomic(main, "{\"buildings\": [{\"type\": 1,"));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(editor->objs.empty());
    EXPECT_FALSE(std::filesystem::exists(main));
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(main.parent_path())) aside.push_back(entry.path());
    // Exactly one file in the folder means that the damaged one was renamed, not copied, and that
    // the start wrote no new main file in its place.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string(), "map.json.broken-20260101-000000");
    EXPECT_EQ(engine::ReadWholeFile(aside[0]).content, "{\"buildings\": [{\"type\": 1,");
    EXPECT_THAT(View().top.textTip->Text(), HasSubstr("已改名保留为 map.json.broken-20260101-000000"));

    // A Save writes a new main file beside the kept one.
    Click(Cell(*View().objectList.buildingGridView, 0));
    // The map needs a building that tells the new main file from an empty one; the file kept aside
    // must still hold its old bytes afterwards.
    ClickMap({0, 0});
    Click(*View().top.buttonSave);
    EXPECT_EQ(Read(main).buildings.size(), 1u);
    EXPECT_EQ(engine::ReadWholeFile(aside[0]).content, "{\"buildings\": [{\"type\": 1,");
}

// The main file is what the game reads: once it is written the map is saved, and the tip says
// so even when the autosave written beside it failed.
TEST_F(MapEditorWindowTest, AFailedAutosaveStillReportsTheSavedMap) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto temp = SaveManager::Instance().AutoSavePath(1).parent_path();
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp.parent_path());
    // A plain file now stands where the autosaves need a folder, so no autosave can be written
    // below it, while the path of the main file stays free.
    ASSERT_TRUE(engine::WriteFileAtomic(temp, "a file where the autosaves' folder would be"));
    Click(Cell(*View().objectList.buildingGridView, 0));
    ClickMap({0, 0});
    // Save writes the autosave first and the main file second, so this checks that a failure of
    // the first does not stop the second, and that the tip names both outcomes.
    Click(*View().top.buttonSave);
    EXPECT_EQ(Read(SaveManager::Instance().MainPath()).buildings.size(), 1u);
    EXPECT_EQ(View().top.textTip->Text(), "已保存默认存档；自动存档1未写入。");
}

}  // namespace
