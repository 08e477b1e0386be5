// The editor's save files: the newest opens at start, the choice when an autosave is newer,
// the ten-slot ring, the five-second schedule, and a failed write that keeps the old file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/homebase/mapeditor/MapEditorTestSupport.h"

using namespace game;
using namespace game::mapeditor;
using namespace mapeditortest;
using testing::ElementsAre;

namespace {

class SaveManagerTest : public MapEditorTest {
protected:
    SaveManager& saves() { return SaveManager::Instance(); }
    int64_t Now() { return host.Engine().UtcNowMs(); }
};

TEST_F(SaveManagerTest, WithoutFilesTheEditorOpensEmptyAndTheFirstAutosaveIsOne) {
    Start();
    EXPECT_TRUE(editor->objs.empty());
    EXPECT_FALSE(saves().selectedSave);
    EXPECT_FALSE(ui->saveListShown);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(saves().previewAutoSaveIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(saves().AutoSavePath(1)));
}

TEST_F(SaveManagerTest, OnlyTheMainFileOpensWithoutTheList) {
    Write(saves().MainPath(), MapAt(Now() - 1000, 2));
    Start();
    EXPECT_FALSE(ui->saveListShown);
    EXPECT_EQ(editor->objs.size(), 2u);
    ASSERT_TRUE(saves().selectedSave);
    EXPECT_EQ(saves().selectedSave->name, "默认存档");
    // Save right after start: autosave 1, then the main file.
    ASSERT_TRUE(saves().Save());
    EXPECT_EQ(saves().previewAutoSaveIndex, 0);
    EXPECT_EQ(Read(saves().MainPath()).buildings.size(), 2u);
    EXPECT_EQ(Read(saves().AutoSavePath(1)).saveTime, saves().normalSave.saveTime);
}

TEST_F(SaveManagerTest, ANewerAutosaveIsOfferedBesideTheMainFileAndTheRingGoesOnAfterIt) {
    const int64_t t = Now() - 100000;
    Write(saves().MainPath(), MapAt(t + 10, 1));
    Write(saves().AutoSavePath(1), MapAt(t + 5, 2));
    Write(saves().AutoSavePath(3), MapAt(t + 30, 3));
    Write(saves().AutoSavePath(5), MapAt(t + 20, 4));
    std::filesystem::create_directories(saves().AutoSavePath(6).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(saves().AutoSavePath(6), "{not json"));
    Start(false);
    ASSERT_TRUE(host.RunUntil([&] { return ui->saveListShown; }, 120));
    std::vector<std::string> names;
    for (const auto& s : ui->saveFiles) names.push_back(s.name);
    EXPECT_THAT(names, ElementsAre("默认存档", "自动存档3", "自动存档5", "自动存档1"));
    host.RunFrames(3);
    EXPECT_FALSE(editor->started);  // waits for the choice

    ui->OnSaveFileOK(2);  // autosave 5
    ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 30));
    EXPECT_EQ(editor->objs.size(), 4u);
    EXPECT_EQ(saves().previewAutoSaveIndex, 2);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(Read(saves().AutoSavePath(4)).buildings.size(), 4u);
}

TEST_F(SaveManagerTest, TheTenthAutosaveNewestContinuesAtTheFirst) {
    for (int32_t n = 1; n <= 10; ++n) Write(saves().AutoSavePath(n), MapAt(1000 + n));
    Start(false);
    ASSERT_TRUE(host.RunUntil([&] { return ui->saveListShown; }, 120));
    EXPECT_EQ(ui->saveFiles.front().name, "自动存档10");  // the main file is invalid: not listed
    ui->OnSaveFileOK(0);
    ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 30));
    EXPECT_EQ(saves().previewAutoSaveIndex, 9);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(Read(saves().AutoSavePath(1)).saveTime, Now());
}

TEST_F(SaveManagerTest, AnAutosaveFollowsFiveSecondsAfterTheFirstChangeAndTheRingKeepsTen) {
    Start();
    saves().MarkChanged();
    const int64_t first = Now();
    host.Clock().AdvanceMs(4000);
    host.Step(0);
    saves().MarkChanged();  // does not move the wait
    host.Clock().AdvanceMs(1000);
    host.Step(0);
    EXPECT_FALSE(std::filesystem::exists(saves().AutoSavePath(1)));  // exactly 5000 ms: not yet
    host.Step(1);
    EXPECT_TRUE(std::filesystem::exists(saves().AutoSavePath(1)));
    EXPECT_FALSE(saves().fileChanged);
    EXPECT_GT(Now(), first + 5000);

    // Twelve more writes: the ring wraps, ten files, the newest in slots 2 and 3.
    for (int i = 0; i < 12; ++i) {
        host.Clock().AdvanceMs(10);
        ASSERT_TRUE(saves().AutoSave());
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Temp")) files += entry.is_regular_file();
    EXPECT_EQ(files, 10);
    EXPECT_EQ(saves().previewAutoSaveIndex, 2);
    EXPECT_EQ(Read(saves().AutoSavePath(3)).saveTime, Now());
    EXPECT_EQ(Read(saves().AutoSavePath(2)).saveTime, Now() - 10);
}

TEST_F(SaveManagerTest, AFailedWriteKeepsTheOldFileAndTheChange) {
    Write(saves().MainPath(), MapAt(5, 2));
    Start();
    editor->Select(editor->GetMapObject(1));
    editor->DeleteSelectedObj();
    engine::SetAtomicWriteFaultHook([](std::string_view step) { return step != "rename"; });
    EXPECT_FALSE(saves().Save());
    EXPECT_EQ(Read(saves().MainPath()).buildings.size(), 2u);
    EXPECT_EQ(saves().normalSave.saveTime, 5);
    EXPECT_TRUE(saves().fileChanged);
    EXPECT_THAT(ui->textTip, testing::HasSubstr("默认存档"));
    engine::SetAtomicWriteFaultHook(nullptr);
    EXPECT_TRUE(saves().Save());
    EXPECT_EQ(Read(saves().MainPath()).buildings.size(), 1u);
    EXPECT_FALSE(saves().fileChanged);
}

}  // namespace
