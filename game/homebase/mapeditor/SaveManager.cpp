/*
 * Keeps the map editor's saves: one main file and a ring of autosaves, each described by a
 * SaveFileInfo. InitLoad runs first: it reads every save, finds where the ring stands, and opens
 * the main file, or waits for a choice when an autosave is newer. After that, MarkChanged starts a
 * delay, CheckAutoSave writes the next ring slot once it has passed, and Save writes an autosave
 * and then the main file. All writing ends in Write, which also clears the pending change.
 */
#include "game/homebase/mapeditor/SaveManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AtomicFile.h"
#include "game/core/TimeUtils.h"

namespace game::mapeditor {

namespace {
constexpr const char* NORMAL_SAVE_NAME = "默认存档";
std::string AutoSaveName(int32_t n) { return "自动存档" + std::to_string(n); }
}  // namespace

std::filesystem::path SaveManager::MainPath() const { return baseFolder / "Data" / "Map" / "map.json"; }

// Autosave numbers start at 1 while the ring index starts at 0, so callers pass index + 1: index 0
// is autosave1.json.
std::filesystem::path SaveManager::AutoSavePath(int32_t n) const {
    return baseFolder / "Temp" / ("autosave" + std::to_string(n) + ".json");
}

// The file is read and parsed in full, so valid means that its content was accepted, not just that
// it exists. A missing file returns early and leaves *error as the caller set it.
SaveFileInfo SaveManager::CreateSaveFileInfo(std::string name, std::string path, std::string* error) {
    SaveFileInfo info{std::move(name), std::move(path), 0, false};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(info.path, ec)) return info;
    auto read = engine::ReadWholeFile(info.path);
    std::string why = read.error;
    if (read.ok)
        if (auto map = ReadMapData(read.content, &why)) {
            info.valid = true;
            info.saveTime = map->saveTime;
        }
    if (error) *error = info.valid ? std::string() : why;
    return info;
}

std::vector<SaveFileInfo> SaveManager::ListedSaves() const {
    std::vector<SaveFileInfo> list;
    for (const auto& s : autoSave)
        if (s.valid) list.push_back(s);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.saveTime > b.saveTime; });
    // The main save goes in after the sort, so it heads the list even when autosaves are newer.
    if (normalSave.valid) list.insert(list.begin(), normalSave);
    return list;
}

std::filesystem::path SaveManager::MoveAside(const std::string& why) {
    const std::filesystem::path main = MainPath();
    std::error_code ec;
    // A main file that doesn't exist is no failure: nothing is moved and no message appears.
    if (!std::filesystem::exists(main, ec)) return {};
    const DateTime t = TimeUtils::ToDateTime(TimeUtils::GetTimeStamp());
    const std::string stamp =
        fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::filesystem::path aside;
    // Saves moved aside within the same second share a stamp, so the second gets "-2", the third
    // "-3". The search stops at 100 so that it must end.
    for (int32_t n = 1;; ++n) {
        aside = main;
        aside += ".broken-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec) || n == 100) break;
    }
    std::filesystem::rename(main, aside, ec);
    if (ec) {
        engine::LogError("map editor: {} does not read ({}) and cannot be moved aside: {}", main.string(), why,
                         ec.message());
        Tell(fmt::format("{}无法读取，也无法改名保留：{}", NORMAL_SAVE_NAME, ec.message()));
        return {};
    }
    engine::LogWarning("map editor: {} does not read ({}); kept as {}", main.string(), why, aside.string());
    Tell(fmt::format("{}无法读取，已改名保留为 {}，不会被覆盖。", NORMAL_SAVE_NAME, aside.filename().string()));
    return aside;
}

engine::Task<void> SaveManager::InitLoad() {
    std::string mainError;
    normalSave = CreateSaveFileInfo(NORMAL_SAVE_NAME, MainPath().string(), &mainError);
    if (!normalSave.valid) MoveAside(mainError);
    // The ring goes on after the newest valid autosave, also when the main file is newer:
    // starting at autosave 1 again would overwrite autosaves newer than the one it replaces.
    previewAutoSaveIndex = -1;
    for (int32_t n = 1; n <= AUTO_SAVE_COUNT; ++n) {
        auto& save = autoSave[static_cast<size_t>(n - 1)];
        save = CreateSaveFileInfo(AutoSaveName(n), AutoSavePath(n).string());
        // The strict comparison keeps the lower slot when two times are equal.
        if (save.valid && (previewAutoSaveIndex < 0 ||
                           save.saveTime > autoSave[static_cast<size_t>(previewAutoSaveIndex)].saveTime))
            previewAutoSaveIndex = n - 1;
    }
    // An unusable main file counts as time 0, so an autosave with a positive time brings up the
    // list. On equal times the main file opens without asking.
    const int64_t mainTime = normalSave.valid ? normalSave.saveTime : 0;
    const bool autoSaveNewer =
        previewAutoSaveIndex >= 0 && autoSave[static_cast<size_t>(previewAutoSaveIndex)].saveTime > mainTime;
    // Both answers are cleared before the wait, or one left from an earlier run would end it at
    // once.
    selectedSave.reset();
    startEmpty = false;
    if (autoSaveNewer) {
        if (showSaveList) showSaveList(ListedSaves());
        co_await engine::WaitUntil([this] { return selectedSave.has_value() || startEmpty; });
    } else if (normalSave.valid) {
        selectedSave = normalSave;
    }
    if (!selectedSave) co_return;  // an empty map
    // A main file chosen while it read and damaged since is kept aside like one found so.
    if (!Load(*selectedSave) && selectedSave->path == normalSave.path) {
        normalSave = CreateSaveFileInfo(NORMAL_SAVE_NAME, MainPath().string(), &mainError);
        if (!normalSave.valid) MoveAside(mainError);
    }
}

// The map is handed over only after the whole file has parsed, so a failed load never reaches
// loadMapData.
bool SaveManager::Load(const SaveFileInfo& saveFile) {
    auto read = engine::ReadWholeFile(saveFile.path);
    std::string error = read.error;
    std::optional<MapData> map;
    if (read.ok) map = ReadMapData(read.content, &error);
    if (!map) {
        engine::LogError("map editor: {} cannot be opened: {}", saveFile.path, error);
        Tell(saveFile.name + "无法打开：" + error);
        return false;
    }
    if (loadMapData) loadMapData(*map);
    return true;
}

void SaveManager::MarkChanged() {
    // Later changes don't restart the delay, so steady editing can't keep putting the autosave
    // off.
    if (fileChanged) return;
    fileChanged = true;
    fileChangedTime = TimeUtils::GetTimeStamp();
}

void SaveManager::CheckAutoSave() {
    if (fileChanged && fileChangedTime + AUTO_SAVE_DELAY_MS < TimeUtils::GetTimeStamp()) AutoSave();
}

bool SaveManager::AutoSave() {
    // From -1, when no valid autosave was found, the first slot is 0; after AUTO_SAVE_COUNT - 1 it
    // wraps to 0. The index moves on even if the write then fails.
    previewAutoSaveIndex = previewAutoSaveIndex + 1 > AUTO_SAVE_COUNT - 1 ? 0 : previewAutoSaveIndex + 1;
    auto& save = autoSave[static_cast<size_t>(previewAutoSaveIndex)];
    if (save.path.empty()) {
        save.name = AutoSaveName(previewAutoSaveIndex + 1);
        save.path = AutoSavePath(previewAutoSaveIndex + 1).string();
    }
    return SaveFile(save);
}

bool SaveManager::Save() {
    // The autosave comes first and isn't validated, so a map refused for the main file can still
    // be kept in the ring.
    const bool autoSaved = AutoSave();
    if (normalSave.path.empty()) {
        normalSave.name = NORMAL_SAVE_NAME;
        normalSave.path = MainPath().string();
    }
    const MapData map = getMapData ? getMapData() : MapData{};
    // The game reads the main file: it gets only a map that keeps the file's invariants.
    if (auto fault = ValidateMapData(map); !fault.empty()) {
        engine::LogWarning("map editor: {} not written: {}", normalSave.path, fault);
        Tell(fmt::format("地图有误，{}未写入：{}", NORMAL_SAVE_NAME, fault));
        return false;
    }
    if (!Write(normalSave, map)) return false;
    // The main file is what the game reads: written, the map is saved, whatever became of the
    // autosave beside it.
    const auto& ring = autoSave[static_cast<size_t>(previewAutoSaveIndex)];
    Tell(autoSaved ? fmt::format("已保存{}。", NORMAL_SAVE_NAME)
                   : fmt::format("已保存{}；{}未写入。", NORMAL_SAVE_NAME, ring.name));
    return true;
}

bool SaveManager::SaveFile(SaveFileInfo& saveFile) { return Write(saveFile, getMapData ? getMapData() : MapData{}); }

bool SaveManager::Write(SaveFileInfo& saveFile, const MapData& map) {
    const std::filesystem::path path(saveFile.path);
    std::error_code ec;
    // The error is ignored here because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto written = engine::WriteFileAtomic(path, WriteMapData(map, true));
    if (!written) {
        // The old file stays; so does the pending change, which the next autosave retries.
        engine::LogError("map editor: {} not written: {}", saveFile.path, written.error);
        Tell(saveFile.name + "写入失败：" + written.error);
        // Restarting the delay spaces the retries; otherwise CheckAutoSave would try again on its
        // next call.
        if (fileChanged) fileChangedTime = TimeUtils::GetTimeStamp();
        return false;
    }
    fileChanged = false;
    saveFile.valid = true;
    // The time comes from the map rather than the clock, as it does when CreateSaveFileInfo reads
    // a file.
    saveFile.saveTime = map.saveTime;
    return true;
}

}  // namespace game::mapeditor
