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
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorInput.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"
#include "game/homebase/mapeditor/SaveManager.h"
#include "game/homebase/mapeditor/UIMapEditor.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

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

}  // namespace mapeditortest
