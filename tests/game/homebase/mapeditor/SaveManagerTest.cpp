// The editor's save files: the newest opens at start, the choice when an autosave is newer,
// the ten-slot ring, the five-second schedule, a failed write that keeps the old file, a map
// that breaks the file's invariants kept from the main file, and a program killed mid-save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(editor->objs.empty());
    EXPECT_FALSE(saves().selectedSave);
    EXPECT_FALSE(ui->saveListShown);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(saves().previewAutoSaveIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(saves().AutoSavePath(1)));
}

TEST_F(SaveManagerTest, OnlyTheMainFileOpensWithoutTheList) {
    ASSERT_NO_FATAL_FAILURE(Write(saves().MainPath(), MapAt(Now() - 1000, 2)));
    ASSERT_NO_FATAL_FAILURE(Start());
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
    ASSERT_NO_FATAL_FAILURE(Write(saves().MainPath(), MapAt(t + 10, 1)));
    ASSERT_NO_FATAL_FAILURE(Write(saves().AutoSavePath(1), MapAt(t + 5, 2)));
    ASSERT_NO_FATAL_FAILURE(Write(saves().AutoSavePath(3), MapAt(t + 30, 3)));
    ASSERT_NO_FATAL_FAILURE(Write(saves().AutoSavePath(5), MapAt(t + 20, 4)));
    std::filesystem::create_directories(saves().AutoSavePath(6).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(saves().AutoSavePath(6), "{not json"));
    ASSERT_NO_FATAL_FAILURE(Start(false));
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
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ASSERT_TRUE(host.RunUntil([&] { return ui->saveListShown; }, 120));
    EXPECT_EQ(ui->saveFiles.front().name, "自动存档10");  // the main file is invalid: not listed
    ui->OnSaveFileOK(0);
    ASSERT_TRUE(host.RunUntil([&] { return editor->started; }, 30));
    EXPECT_EQ(saves().previewAutoSaveIndex, 9);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(Read(saves().AutoSavePath(1)).saveTime, Now());
}

TEST_F(SaveManagerTest, AnAutosaveFollowsFiveSecondsAfterTheFirstChangeAndTheRingKeepsTen) {
    ASSERT_NO_FATAL_FAILURE(Start());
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
    ASSERT_NO_FATAL_FAILURE(Write(saves().MainPath(), MapAt(5, 2)));
    ASSERT_NO_FATAL_FAILURE(Start());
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

TEST_F(SaveManagerTest, TheRingGoesOnAfterTheNewestAutosaveAlsoWhenTheMainFileIsNewer) {
    const int64_t t = Now() - 100000;
    ASSERT_NO_FATAL_FAILURE(Write(saves().MainPath(), MapAt(t + 100, 1)));
    ASSERT_NO_FATAL_FAILURE(Write(saves().AutoSavePath(3), MapAt(t + 50, 2)));
    ASSERT_NO_FATAL_FAILURE(Write(saves().AutoSavePath(7), MapAt(t + 20, 3)));
    std::filesystem::create_directories(saves().AutoSavePath(5).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(saves().AutoSavePath(5), "{not json"));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(ui->saveListShown);
    EXPECT_EQ(editor->objs.size(), 1u);  // the main file opens at once
    EXPECT_EQ(saves().previewAutoSaveIndex, 2);
    ASSERT_TRUE(saves().AutoSave());
    EXPECT_EQ(Read(saves().AutoSavePath(4)).buildings.size(), 1u);
    EXPECT_EQ(Read(saves().AutoSavePath(3)).saveTime, t + 50);  // the newer autosave is kept
}

TEST_F(SaveManagerTest, AMapThatBreaksTheFilesInvariantsIsKeptFromTheMainFileButAutosaved) {
    ASSERT_NO_FATAL_FAILURE(Write(saves().MainPath(), MapAt(5, 2)));  // slots 1 and 2
    ASSERT_NO_FATAL_FAILURE(Start());
    dynamic_cast<BuildingObj*>(editor->GetMapObject(2))->pos = 1;
    saves().MarkChanged();
    EXPECT_FALSE(saves().Save());
    EXPECT_EQ(Read(saves().MainPath()).saveTime, 5);
    EXPECT_EQ(saves().normalSave.saveTime, 5);
    EXPECT_EQ(Read(saves().AutoSavePath(1)).buildings[1].pos, 1);  // the work is not lost
    EXPECT_THAT(ui->textTip, testing::HasSubstr("地图有误，默认存档未写入"));
    EXPECT_THAT(ui->textTip, testing::HasSubstr("slot 1 is also held by buildings[0]"));

    dynamic_cast<BuildingObj*>(editor->GetMapObject(2))->pos = 4;
    EXPECT_TRUE(saves().Save());
    EXPECT_EQ(Read(saves().MainPath()).buildings[1].pos, 4);
}

// The program dies (without any clean-up) just before each step of the atomic writes of a
// Save, the autosave's and the main file's, in turn, including between the chunks of a long
// file, until a Save runs to its end: every time, each file is whole, old or new.
TEST_F(SaveManagerTest, AProgramKilledDuringASaveLeavesTheOldOrTheNewFileWhole) {
    const MapData old = MapAt(5, 3);
    const MapData next = MapAt(Now(), 600);  // long enough to be written in several chunks
    const std::string oldText = WriteMapData(old);
    const std::string nextText = WriteMapData(next);
    ASSERT_GT(nextText.size(), 1u << 16);
    saves().getMapData = [&] { return next; };
    const auto main = saves().MainPath();
    const auto autoSave = saves().AutoSavePath(1);
    bool completed = false;
    for (int killAt = 1; killAt < 100 && !completed; ++killAt) {
        ASSERT_NO_FATAL_FAILURE(Write(main, old));
        std::filesystem::remove(autoSave);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int steps = 0;
            engine::SetAtomicWriteFaultHook([&](std::string_view) {
                if (++steps == killAt) _exit(3);
                return true;
            });
            saves().previewAutoSaveIndex = -1;
            _exit(saves().Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1) << "killed before step " << killAt;
        completed = WEXITSTATUS(status) == 0;
        const auto mainNow = engine::ReadWholeFile(main);
        ASSERT_TRUE(mainNow.ok) << killAt;
        EXPECT_TRUE(mainNow.content == oldText || mainNow.content == nextText) << "killed before step " << killAt;
        if (std::filesystem::exists(autoSave))
            EXPECT_EQ(engine::ReadWholeFile(autoSave).content, nextText) << "killed before step " << killAt;
        // What the next start finds: a main file that opens.
        EXPECT_TRUE(SaveManager::CreateSaveFileInfo("m", main.string()).valid) << killAt;
        if (completed) EXPECT_EQ(mainNow.content, nextText);
    }
    EXPECT_TRUE(completed);
}

}  // namespace
