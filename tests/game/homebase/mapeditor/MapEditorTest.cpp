// The map editor's operations: numbering, placing, selecting, linking, deleting, titles,
// appearance previews, panning and zoom, and the map it writes. Its window is pressed in
// MapEditorWindowTest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "game/homebase/mapeditor/EditorPaths.h"
#include "tests/game/homebase/mapeditor/MapEditorTestSupport.h"

using namespace game;
using namespace game::mapeditor;
using namespace mapeditortest;
using testing::ElementsAre;

namespace {

// Drives the editor on a headless host, by direct calls to its editor, input and panel objects or
// through injected keys and mouse, then reads back object positions, tips, lists and the map data
// it would save. A test that needs a map writes it to the main save path before Start, and
// preferences or table texts are likewise set first, because start-up runs to its end inside
// Start. The map built here gives the loading, linking and title tests the same six objects.
// SaveManager is a shared singleton, and its fileChanged flag tells real edits from mere previews.
MapData LinkedMap() {
    MapData map;
    BuildingObjData b;
    b.type = 1, b.id = 1, b.objId = 1, b.pos = 3, b.x = 1, b.y = 2, b.customTitlePos = true, b.titleX = 0.5f, b.titleY = 1;
    map.buildings = {b};
    CommonObjData tree, grass;
    tree.type = 2, tree.id = 1, tree.objId = 2, tree.x = -4, tree.y = 5;
    grass.type = 3, grass.id = 11, grass.objId = 3, grass.y = -1;
    map.commonObjs = {tree, grass};
    PathNodeObjData n4, n5, n7;
    n4.type = n5.type = n7.type = 4;
    // Number 6 is left out, so the numbers have a gap and must come from the file, not from an
    // object's place in the list.
    n4.objId = 4, n5.objId = 5, n7.objId = 7;
    n4.x = -1, n5.x = 1, n7.y = 3;
    n4.diameter = 1.5f;
    // A link is stored at both ends: 4 names 5 and 7, and each of them names 4 back.
    n4.links = {5, 7};
    n5.links = {4};
    n7.links = {4};
    map.pathNodes = {n4, n5, n7};
    return map;
}

// Gives null both when no object has the number and when the object is not a path node, so one
// check covers a deleted node and a wrong type.
PathNodeObj* Node(MapEditor& e, int32_t objId) { return dynamic_cast<PathNodeObj*>(e.GetMapObject(objId)); }

TEST_F(MapEditorTest, ALoadedMapWritesBackAsItWasRead) {
    // Write and Start use ASSERT macros, which return only from the helper itself; the wrapper is
    // what stops the test when one of them fails.
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), LinkedMap()));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(editor->objs.size(), 6u);
    ASSERT_NE(Node(*editor, 4), nullptr);
    ASSERT_TRUE(Node(*editor, 4)->links[0].lineDown);
    // The two ends of a link share one line object, and linePoint tells which end of it a node
    // holds. Node 5 holds point 1 of the line it shares with 4.
    EXPECT_EQ(Node(*editor, 4)->links[0].lineDown.Get(), Node(*editor, 5)->links[0].lineDown.Get());
    EXPECT_EQ(Node(*editor, 5)->links[0].linePoint, 1);
    MapData written = editor->GetMapData();
    MapData expected = LinkedMap();
    // The editor stamps the save time when it builds the map data, so the expected map takes that
    // value over before the whole maps are compared; the stamp is checked on its own against the
    // engine's clock.
    expected.saveTime = written.saveTime;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.saveTime, host.Engine().UtcNowMs());
    EXPECT_FALSE(ui->loadingShown);
    EXPECT_EQ(ui->textTip, Tips::TIP_COMMON);
    // The list leaves out linked path nodes.
    std::vector<int32_t> listed;
    for (const auto& e : ui->mapObjList) listed.push_back(e.objId);
    EXPECT_THAT(listed, ElementsAre(1, 2, 3));
}

TEST_F(MapEditorTest, NewObjectsTakeTheLowestFreeNumberAndNeverOneFreedInTheRun) {
    MapData map = MapAt(1, 5);
    // Copies building 5 and renumbers the copy 7, so the numbers in use are 1 to 5 and 7, with 6
    // free.
    map.buildings.push_back(map.buildings.back());
    map.buildings.back().objId = 7;
    map.buildings.back().pos = 7;
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), map));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(editor->GetNextObjId(), 6);
    // Asking takes the number even though no object was made with it: 6 is not offered again, and
    // 7 is skipped because a building has it.
    EXPECT_EQ(editor->GetNextObjId(), 8);

    // Place a surface twice (it stays prepared), delete the second, place again: 10, 11, then 12.
    editor->PrepareObject(*PropWonderlandObject::Get(11));
    auto click = Pointer(engine::PointerButton::Left);
    editor->OnPointerDown(click);
    editor->OnPointerDown(click);
    ASSERT_TRUE(editor->preparedObject);
    // The direct calls used up 6 and 8, so the two surfaces get 9 and 10.
    EXPECT_NE(editor->GetMapObject(9), nullptr);
    EXPECT_NE(editor->GetMapObject(10), nullptr);
    editor->OnEscape();  // drops the prepared surface
    EXPECT_FALSE(editor->preparedObject);
    editor->Select(editor->GetMapObject(10));
    editor->DeleteSelectedObj();
    EXPECT_EQ(editor->GetMapObject(10), nullptr);
    editor->PrepareBuilding(*PropBuilding::Get(2));
    editor->OnPointerDown(click);
    EXPECT_FALSE(editor->preparedObject);  // a building is placed once per pick
    // The building gets 11: the freed 10 is not given out again, and the surface dropped by Escape
    // used up no number.
    EXPECT_NE(editor->GetMapObject(11), nullptr);
    EXPECT_EQ(ui->textTip, Tips::TIP_COMMON);
    EXPECT_TRUE(SaveManager::Instance().fileChanged);
}

TEST_F(MapEditorTest, LinkModeWaitsForAPathNodeAndDeletingANodeUnlinksBothEnds) {
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), LinkedMap()));
    ASSERT_NO_FATAL_FAILURE(Start());
    PathNodeObj* n5 = Node(*editor, 5);
    PathNodeObj* n7 = Node(*editor, 7);
    editor->Select(n5);
    EXPECT_TRUE(n5->Selected());
    editor->AddLink();
    EXPECT_EQ(ui->textTip, Tips::TIP_CREATE_PATH);
    editor->Select(editor->GetMapObject(1));  // a building: ignored
    editor->Select(nullptr);                  // empty ground: ignored
    EXPECT_TRUE(editor->modeAddLink);
    EXPECT_EQ(editor->selectedMapObject.Get(), n5);
    editor->Select(n7);
    EXPECT_FALSE(editor->modeAddLink);
    ASSERT_NE(n5->FindLink(7), nullptr);
    ASSERT_NE(n7->FindLink(5), nullptr);
    // The link was started from 5, so 7 holds the far point of the new line.
    EXPECT_EQ(n7->FindLink(5)->linePoint, 1);
    // The panel still lists the links of 5, the node the link began at; had the selection moved to
    // 7, the list would be 4 and 5.
    EXPECT_THAT(ui->linkList, ElementsAre(4, 7));

    // Escape leaves link mode first, then drops the selection.
    editor->AddLink();
    editor->OnEscape();
    EXPECT_FALSE(editor->modeAddLink);
    EXPECT_EQ(editor->selectedMapObject.Get(), n5);

    // The handle is taken before the deletion because the link that holds it disappears with node
    // 4. Afterwards it must test false, which shows the line itself was destroyed and not just
    // dropped from the links.
    engine::Ref<engine::LineRenderer> line = n5->FindLink(4)->lineDown;
    editor->Select(Node(*editor, 4));
    editor->DeleteSelectedObj();
    host.Step(0);
    EXPECT_EQ(Node(*editor, 4), nullptr);
    EXPECT_EQ(n5->FindLink(4), nullptr);
    EXPECT_EQ(n7->FindLink(4), nullptr);
    EXPECT_FALSE(line);
    // Nodes 5 and 7 remain, linked only to each other, so the map written now must still validate.
    EXPECT_EQ(editor->GetMapData().pathNodes.size(), 2u);
    EXPECT_EQ(ValidateMapData(editor->GetMapData()), "");
}

TEST_F(MapEditorTest, TitlesAndArrowsMoveAndThePreviewWrapsWithoutAChange) {
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), LinkedMap()));
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* building = dynamic_cast<BuildingObj*>(editor->GetMapObject(1));
    editor->Select(building);
    auto& saves = SaveManager::Instance();
    // Building 1's rows: 101, 102, 103; it shows the second.
    EXPECT_EQ(building->previewAppearance, 102);
    // Stepping forward goes 102, 103, then round to 101; one step back from 101 goes round to 103.
    // None of this marks the file as changed.
    editor->ChangeBuildingAppearance(*building, 1);
    EXPECT_EQ(building->previewAppearance, 103);
    editor->ChangeBuildingAppearance(*building, 1);
    EXPECT_EQ(building->previewAppearance, 101);
    editor->ChangeBuildingAppearance(*building, -1);
    EXPECT_EQ(building->previewAppearance, 103);
    EXPECT_FALSE(saves.fileChanged);

    host.InputInjector().KeyDown(engine::KeyCode::RightArrow);
    host.Step(16);
    // The building starts at x = 1 and one frame with the arrow down moves it by 0.01, which does
    // count as a change.
    EXPECT_FLOAT_EQ(building->GetTransform().LocalPosition().x, 1.01f);
    EXPECT_TRUE(saves.fileChanged);

    // In title mode the arrows move the title and not the building: titleY goes from 1 to 1.01.
    editor->EditBuildingTitle();
    host.InputInjector().KeyDown(engine::KeyCode::UpArrow);
    host.Step(16);
    EXPECT_FLOAT_EQ(building->titleY, 1.01f);
    EXPECT_TRUE(building->customTitlePos);
    editor->Select(nullptr);  // ignored in title mode
    EXPECT_EQ(editor->selectedMapObject.Get(), building);
    // Escape ends title mode but keeps the building selected, so the tip goes back to the one for
    // a selection.
    editor->OnEscape();
    EXPECT_FALSE(editor->editBuildingTitleMode);
    EXPECT_EQ(ui->textTip, Tips::TIP_SELECT);
}

TEST_F(MapEditorTest, TheMapPansWithinBoundsAndTheZoomIsRemembered) {
    // Stored before Start, since the zoom is read from the preferences during start-up.
    engine::Preferences::Of(host.Engine()).SetFloat(MapEditorLogic::SCALE_KEY, 2);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FLOAT_EQ(MapEditorLogic::Instance().scale, 2);
    EXPECT_FLOAT_EQ(editor->viewPort->GetTransform().LocalScale().x, 2);
    EXPECT_EQ(ui->textScale, "X2.00");

    auto begin = Pointer(engine::PointerButton::Right, {0, 0});
    input->OnBeginDrag(begin);
    // Far more than the map may move, so each axis must stop at its own limit, one positive and
    // one negative.
    auto far = Pointer(engine::PointerButton::Right, {100000, -100000});
    input->OnDrag(far);
    const engine::Vec3 pan = editor->mapView->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(pan.x, MapEditor::MAX_PAN_X);
    EXPECT_FLOAT_EQ(pan.y, -MapEditor::MAX_PAN_Y);
    input->OnEndDrag(far);
    EXPECT_FALSE(input->draggingMap);

    // The slider: 0 is 0.5, 1 is 5; the plus key at the top leaves the zoom there.
    EXPECT_FLOAT_EQ(MapEditorLogic::GetScaleBySlideValue(0), 0.5f);
    EXPECT_FLOAT_EQ(MapEditorLogic::GetScaleBySlideValue(1), 5);
    // The slider works by ratio, not by difference: halfway is 0.5 × √10 ≈ 1.58, where an even
    // spread would give 2.75. Equal slider steps therefore multiply the zoom by equal factors.
    EXPECT_NEAR(MapEditorLogic::GetScaleBySlideValue(0.5f), 1.58f, 0.01f);
    // Starts less than one key step from the top. The minus key below moves the slider by 0.1; a
    // plus step of that size would reach 1.05, so the value has to be held at 1 on both presses.
    ui->OnSliderChanged(0.95f);
    for (int i = 0; i < 2; ++i) {
        host.InputInjector().KeyDown(engine::KeyOf('='));
        host.Step(16);
    }
    EXPECT_FLOAT_EQ(ui->sliderScale, 1);
    EXPECT_FLOAT_EQ(MapEditorLogic::Instance().scale, 5);
    EXPECT_FLOAT_EQ(engine::Preferences::Of(host.Engine()).GetFloat(MapEditorLogic::SCALE_KEY), 5);
    EXPECT_EQ(ui->textScale, "X5.00");
    host.InputInjector().KeyDown(engine::KeyOf('-'));
    host.Step(16);
    EXPECT_NEAR(ui->sliderScale, 0.9f, 1e-6);
}

TEST_F(MapEditorTest, ThePaletteOffersRowsWithTemplatesByKind) {
    // Rows 3 and 1 are out of order to show that the palette sorts by id. Row 12 has no prefab and
    // is left out, and row 20, of type 4, appears in neither the land nor the surface list.
    texts.Put("PropWonderlandObject.txt",
              "id|name|type|prefab|image\r\n3|路灯|2|Lamp|Lamp.png\r\n1|大树|2|Tree|Tree.png\r\n11|草地|3|Grass|Grass.png\r\n"
              "12|无图|3||None.png\r\n20|别的|4|Other|Other.png\r\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<int32_t> land, surface;
    for (const auto& e : ui->landObjs) land.push_back(e.id);
    for (const auto& e : ui->surfaces) surface.push_back(e.id);
    EXPECT_THAT(land, ElementsAre(1, 3));
    EXPECT_THAT(surface, ElementsAre(11));
    ASSERT_EQ(ui->functionals.size(), 1u);
    // This entry does not come from the table, whose only type 4 row has another name. Picking it
    // prepares an object of type 4, the type path nodes carry in LinkedMap.
    EXPECT_EQ(ui->functionals[0].name, "路径点");
    ui->OnPaletteClick(3, 0);
    ASSERT_TRUE(editor->preparedObject);
    EXPECT_EQ(editor->preparedObject->type, 4);
    EXPECT_EQ(ui->textTip, Tips::TIP_CREATE_OBJ);
}

}  // namespace

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/ui/EventSystem.h"

namespace {

TEST_F(MapEditorTest, TheMouseSelectsAndDragsObjectsAndTheRightButtonPans) {
    auto& cameraObject = host.Scene().CreateObject("EditorCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 13.44f;
    camera.MakeMain();
    // Turns mouse positions into hits on 2D colliders; the presses below reach the building and
    // the map area through it.
    cameraObject.AddComponent<engine::Physics2DRaycaster>();
    auto& area = host.Scene().CreateObject("MapArea");
    // Set back at z = 10 and 400 units wide, the area catches presses on empty ground, while a
    // press on the building must still select the building.
    area.GetTransform().SetLocalPosition({0, 0, 10});
    area.AddComponent<engine::BoxCollider2D>().size = {400, 400};
    area.AddComponent<MapEditorInput>();
    ASSERT_NO_FATAL_FAILURE(Write(SaveManager::Instance().MainPath(), MapAt(1, 1)));  // one building at (1, 0)
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* building = editor->GetMapObject(1);
    ASSERT_NE(building, nullptr);
    auto screenOf = [&](engine::Vec3 world) { return camera.WorldToScreenPoint(world).XY(); };
    auto& in = host.InputInjector();

    // Pressed where it is drawn: the middle of its picture, above the point it stands on.
    const engine::Vec2 at = testsupport::UiDriver::WorldCentre(building->GetGameObject());
    in.MouseMove(at);
    host.Step(16);
    in.MouseDown(0);
    host.Step(16);
    EXPECT_EQ(editor->selectedMapObject.Get(), building);
    // The difference of two projected points turns a move of (2, 1) in the world into pixels, so
    // the drag does not depend on the window size.
    const engine::Vec2 to = at + screenOf({2, 1, 0}) - screenOf({0, 0, 0});
    for (int i = 1; i <= 5; ++i) {
        // The cast keeps the division fractional; in whole numbers i / 5 would be 0 until the last
        // step.
        in.MouseMove(at + (to - at) * (static_cast<float>(i) / 5));
        host.Step(16);
    }
    in.MouseUp(0);
    host.Step(16);
    // The drag begins at the first step's point (past the threshold) and follows from there:
    // four fifths of the way.
    EXPECT_NEAR(building->GetTransform().LocalPosition().x, 2.6f, 0.05f);
    EXPECT_NEAR(building->GetTransform().LocalPosition().y, 0.8f, 0.05f);
    EXPECT_TRUE(SaveManager::Instance().fileChanged);

    // The right button on empty ground pans the map view.
    const engine::Vec2 empty = screenOf({-8, -8, 0});
    in.MouseMove(empty);
    host.Step(16);
    in.MouseDown(1);
    host.Step(16);
    for (int i = 1; i <= 5; ++i) {
        in.MouseMove(empty + (screenOf({-6, -8, 0}) - empty) * (static_cast<float>(i) / 5));
        host.Step(16);
    }
    in.MouseUp(1);
    host.Step(16);
    // The pointer travels 2 units, from -8 to -6, and again the first fifth goes to starting the
    // drag: 0.8 × 2 = 1.6.
    EXPECT_NEAR(editor->mapView->GetTransform().LocalPosition().x, 1.6f, 0.05f);
    EXPECT_NEAR(building->GetTransform().LocalPosition().x, 2.6f, 0.05f);  // the object stays put in the view
}

}  // namespace
