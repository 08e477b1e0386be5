/*
 * Checks a key-value store kept in one JSON file: typed round trips, file permissions, failed
 * saves, corrupt input and the choice of config folder. Each test gets its own path, and what must
 * have reached the disk is read back through a second Preferences on that path, since the first
 * also holds unsaved values in memory. Save failures are injected through a hook in the atomic
 * writer, which the fixture clears after each test.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("prefs-test-" + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is only removed here, not created, so a first Save has to create it.
        fs::remove_all(folder);
        file = folder / "prefs.json";
    }
    void TearDown() override {
        // The hook may capture a test's locals by reference, so it must not outlive the test.
        SetAtomicWriteFaultHook(nullptr);
        fs::remove_all(folder);
    }
    std::string Content() {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder, file;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    {
        Preferences prefs(file);
        prefs.SetString("Token", "abc\xE4\xB8\xAD");
        prefs.SetInt("LastServerId", 7);
        prefs.SetFloat("mapEditor_scale", 2.0f);
        // 0.1 has no exact binary form; the exact comparison after the reload holds only if the
        // file keeps enough digits.
        prefs.SetFloat("ratio", 0.1f);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        // Unsaved writes read back at once.
        EXPECT_EQ(prefs.GetInt("LastServerId"), 7);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(file);
    EXPECT_EQ(again.GetString("Token"), "abc\xE4\xB8\xAD");
    EXPECT_EQ(again.GetInt("LastServerId"), 7);
    EXPECT_EQ(again.GetFloat("mapEditor_scale"), 2.0f);
    EXPECT_EQ(again.GetFloat("ratio"), 0.1f);
    EXPECT_FALSE(again.HasKey("gone"));
    // A key read as another type gives the fallback.
    EXPECT_EQ(again.GetInt("Token", -1), -1);
    // 2.0 has no fraction, yet it must still be a float after the reload, not the integer 2.
    EXPECT_EQ(again.GetInt("mapEditor_scale", -1), -1);
    EXPECT_EQ(again.GetString("missing", "x"), "x");
}

TEST_F(PreferencesTest, FileIsReadableByTheUserAlone) {
    Preferences prefs(file);
    prefs.SetString("Token", "secret");
    ASSERT_TRUE(prefs.Save());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, InterruptedSaveLeavesTheOldFile) {
    Preferences prefs(file);
    prefs.SetString("Token", "old");
    ASSERT_TRUE(prefs.Save());
    const std::string before = Content();

    for (const char* step : {"create", "write", "sync", "rename"}) {
        SCOPED_TRACE(step);
        prefs.SetString("Token", std::string(200000, 'n'));  // several write calls
        int writes = 0;
        SetAtomicWriteFaultHook([&](std::string_view s) {
            // With step "write" the first call passes (1 < 2) and the second fails (2 < 2 is
            // false). For the other steps the right-hand side is true, so every write passes.
            if (s == "write") return ++writes < 2 || std::string_view(step) != "write";  // fail half way
            return s != step;
        });
        LogCapture capture;
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(capture.Count(LogLevel::Error, "save failed"), 1);
        SetAtomicWriteFaultHook(nullptr);
        EXPECT_EQ(Content(), before);
        // No temporary is left behind.
        int files = 0;
        for (auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
        EXPECT_EQ(files, 1);
    }
    // A new store is needed here, as prefs still holds the long value in memory.
    EXPECT_EQ(Preferences(file).GetString("Token"), "old");
}

TEST_F(PreferencesTest, CorruptFileIsReportedTreatedAsEmptyAndKeptUntilTheNextSave) {
    fs::create_directories(folder);
    {
        std::ofstream out(file);
        out << "{\"values\": {\"Token\": ";
    }
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_EQ(capture.Count(LogLevel::Error, "corrupt"), 1);
    EXPECT_FALSE(prefs.LoadError().empty());
    EXPECT_FALSE(prefs.HasKey("Token"));
    prefs.SetInt("LastServerId", 3);
    EXPECT_EQ(Content(), "{\"values\": {\"Token\": ");  // untouched before Save
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).GetInt("LastServerId"), 3);
}

TEST_F(PreferencesTest, ConfigFolderComesFromTheSettingThenXdg) {
    EXPECT_EQ(Preferences::ConfigFolder("game", "/tmp/custom"), fs::path("/tmp/custom"));
    const char* old = getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards old is only
    // tested for null.
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Preferences::ConfigFolder("game"), fs::path("/tmp/xdg/game"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
