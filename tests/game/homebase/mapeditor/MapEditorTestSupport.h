#pragma once
// The map editor on a headless host: the sample home-base tables, a save folder of its own,
// and the editor's scene object with its core, input and panels.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/GameObject.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/config/PropWonderlandObject.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorInput.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"
#include "game/homebase/mapeditor/SaveManager.h"
#include "game/homebase/mapeditor/UIMapEditor.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/homebase/mapeditor/MapEditorScene.h"
#include "game/homebase/mapeditor/MapEditorView.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"
#include "tests/support/UiDriver.h"

namespace mapeditortest {

using namespace game::mapeditor;

class MapEditorTest : public testing::Test {
protected:
    MapEditorTest() {
        texts.UseSampleTables();
        folder = std::filesystem::temp_directory_path() /
                 ("mapeditor-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SaveManager::Instance().baseFolder = folder;
    }
    ~MapEditorTest() override {
        engine::SetAtomicWriteFaultHook(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Builds the editor and runs its start-up to the end (or to the save list).
    void Start(bool untilStarted = true) {
        // The building templates carry the game's components, as the editor's scene registers them.
        game::RegisterHomebaseComponents();
        auto& root = host.Scene().CreateObject("MapEditor");
        ui = &root.AddComponent<UIMapEditor>();
        editor = &root.AddComponent<MapEditor>();
        input = &root.AddComponent<MapEditorInput>();
        startUp = std::make_unique<engine::Task<void>>(editor->StartUp());
        if (untilStarted) ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 120));
    }

    static game::MapData Read(const std::filesystem::path& path) {
        auto read = engine::ReadWholeFile(path);
        EXPECT_TRUE(read.ok) << path;
        auto map = game::ReadMapData(read.content);
        EXPECT_TRUE(map) << path;
        return map ? *map : game::MapData{};
    }
    void Write(const std::filesystem::path& path, const game::MapData& map) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::WriteFileAtomic(path, game::WriteMapData(map)));
    }
    static game::MapData MapAt(int64_t saveTime, int32_t buildings = 1) {
        game::MapData map;
        map.saveTime = saveTime;
        for (int32_t i = 1; i <= buildings; ++i) {
            game::BuildingObjData b;
            b.type = 1, b.id = 1, b.objId = i, b.pos = i, b.x = static_cast<float>(i);
            map.buildings.push_back(b);
        }
        return map;
    }
    engine::PointerEventData Pointer(engine::PointerButton button, engine::Vec2 position = {}) {
        engine::PointerEventData data;
        data.button = button;
        data.position = position;
        return data;
    }

    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
    engine::LogCapture log;
    std::filesystem::path folder;
    UIMapEditor* ui = nullptr;
    MapEditor* editor = nullptr;
    MapEditorInput* input = nullptr;
    std::unique_ptr<engine::Task<void>> startUp;
};

// The editor as the desktop program builds it, in a 1600 × 900 window, pressed with the mouse
// where its panels and objects are drawn.
class MapEditorWindowTest : public MapEditorTest {
protected:
    MapEditorWindowTest() { host.Screen().SetSize(1600, 900); }

    // Builds the editor's scene and runs its start-up to the end (or to the save list).
    void Open(bool untilStarted = true) {
        editor = &BuildMapEditorScene(host.Scene(), folder);
        ui = MapEditorLogic::Instance().uiMapEditor;
        for (auto* root : host.Scene().Roots())
            if (auto* v = root->GetComponent<MapEditorView>()) view = v;
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(view, nullptr);
        if (untilStarted) ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 120));
        host.Step();
    }
    // Ends the program: every object of the editor's scene goes.
    void Close() {
        for (auto* root : host.Scene().Roots())
            for (const char* name : {"EditorCamera", "MapEditor", "MapArea", "MapEditorView"})
                if (root->Name() == name) engine::DestroyImmediate(root);
        editor = nullptr, ui = nullptr, view = nullptr;
        host.Step();
    }

    void Click(const engine::Component& element) { driver.Click(element.GetGameObject()); }
    void Click(const engine::GameObject& element) { driver.Click(element); }
    // A point of the map (map-view units) on the screen.
    engine::Vec2 ScreenOf(engine::Vec2 mapPoint) const {
        const engine::Vec3 world = editor->mapView->GetTransform().TransformPoint({mapPoint.x, mapPoint.y, 0});
        return engine::Camera::Main()->WorldToScreenPoint(world).XY();
    }
    void ClickMap(engine::Vec2 mapPoint, int button = 0) { driver.Click(ScreenOf(mapPoint), button); }
    // A click where the object is drawn: the middle of what picks it.
    void ClickObject(int32_t objId) {
        BaseMapObject* obj = editor->GetMapObject(objId);
        ASSERT_NE(obj, nullptr) << objId;
        driver.Click(testsupport::UiDriver::WorldCentre(obj->GetGameObject()));
    }
    // Clicks the field, clears it with the keys, types, and ends the edit with Return.
    void TypeInto(engine::InputField& field, const std::string& text) {
        Click(field);
        driver.Key(engine::KeyCode::End);
        for (size_t n = field.Text().size(); n > 0; --n) driver.Key(engine::KeyCode::Backspace);
        driver.Type(text);
        driver.Key(engine::KeyCode::Return);
    }
    // A slider pressed at a fraction of its track.
    void ClickSlider(engine::Slider& slider, float fraction) {
        const engine::Rect r = engine::RectOf(slider)->WorldRect();
        driver.Click({r.x + r.width * fraction, r.y + r.height * 0.5f});
    }
    // The drawn cell of a list's item.
    template <class Grid>
    engine::GameObject& Cell(Grid& grid, int32_t index) {
        for (auto* cell : grid.VisibleCells())
            if (cell->Index == index && cell->GetGameObject().ActiveInHierarchy()) return cell->GetGameObject();
        ADD_FAILURE() << "no cell shows item " << index;
        return grid.GetGameObject();
    }
    MapEditorView& View() { return *view; }

    MapEditorView* view = nullptr;
    testsupport::UiDriver driver{host};
};

}  // namespace mapeditortest
