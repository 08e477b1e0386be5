#include "game/homebase/mapeditor/SaveManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AtomicFile.h"
#include "game/core/TimeUtils.h"

namespace game::mapeditor {

std::filesystem::path SaveManager::MainPath() const { return baseFolder / "Data" / "Map" / "map.json"; }

std::filesystem::path SaveManager::AutoSavePath(int32_t n) const {
    return baseFolder / "Temp" / ("autosave" + std::to_string(n) + ".json");
}

SaveFileInfo SaveManager::CreateSaveFileInfo(std::string name, std::string path) {
    SaveFileInfo info{std::move(name), std::move(path), 0, false};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(info.path, ec)) return info;
    auto read = engine::ReadWholeFile(info.path);
    if (!read.ok) return info;
    if (auto map = ReadMapData(read.content)) {
        info.valid = true;
        info.saveTime = map->saveTime;
    }
    return info;
}

std::vector<SaveFileInfo> SaveManager::ListedSaves() const {
    std::vector<SaveFileInfo> list;
    for (const auto& s : autoSave)
        if (s.valid) list.push_back(s);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.saveTime > b.saveTime; });
    if (normalSave.valid) list.insert(list.begin(), normalSave);
    return list;
}

engine::Task<void> SaveManager::InitLoad() {
    normalSave = CreateSaveFileInfo("默认存档", MainPath().string());
    const SaveFileInfo* newest = normalSave.valid ? &normalSave : nullptr;
    int64_t newestTime = normalSave.valid ? normalSave.saveTime : 0;
    previewAutoSaveIndex = -1;
    for (int32_t n = 1; n <= AUTO_SAVE_COUNT; ++n) {
        auto& save = autoSave[static_cast<size_t>(n - 1)];
        save = CreateSaveFileInfo("自动存档" + std::to_string(n), AutoSavePath(n).string());
        if (save.valid && save.saveTime > newestTime) {
            newest = &save;
            newestTime = save.saveTime;
            previewAutoSaveIndex = n - 1;
        }
    }
    selectedSave.reset();
    if (!newest) co_return;
    if (newest == &normalSave) {
        selectedSave = normalSave;
    } else {
        if (showSaveList) showSaveList(ListedSaves());
        co_await engine::WaitUntil([this] { return selectedSave.has_value(); });
    }
    Load(*selectedSave);
}

bool SaveManager::Load(const SaveFileInfo& saveFile) {
    auto read = engine::ReadWholeFile(saveFile.path);
    std::string error = read.error;
    std::optional<MapData> map;
    if (read.ok) map = ReadMapData(read.content, &error);
    if (!map) {
        engine::LogError("map editor: {} cannot be opened: {}", saveFile.path, error);
        if (reportError) reportError(saveFile.name + ": " + error);
        return false;
    }
    if (loadMapData) loadMapData(*map);
    return true;
}

void SaveManager::MarkChanged() {
    if (fileChanged) return;
    fileChanged = true;
    fileChangedTime = TimeUtils::GetTimeStamp();
}

void SaveManager::CheckAutoSave() {
    if (fileChanged && fileChangedTime + AUTO_SAVE_DELAY_MS < TimeUtils::GetTimeStamp()) AutoSave();
}

bool SaveManager::AutoSave() {
    previewAutoSaveIndex = previewAutoSaveIndex + 1 > AUTO_SAVE_COUNT - 1 ? 0 : previewAutoSaveIndex + 1;
    auto& save = autoSave[static_cast<size_t>(previewAutoSaveIndex)];
    if (save.path.empty()) {
        save.name = "自动存档" + std::to_string(previewAutoSaveIndex + 1);
        save.path = AutoSavePath(previewAutoSaveIndex + 1).string();
    }
    return SaveFile(save);
}

bool SaveManager::Save() {
    const bool autoSaved = AutoSave();
    if (normalSave.path.empty()) {
        normalSave.name = "默认存档";
        normalSave.path = MainPath().string();
    }
    return SaveFile(normalSave) && autoSaved;
}

bool SaveManager::SaveFile(SaveFileInfo& saveFile) {
    const MapData map = getMapData ? getMapData() : MapData{};
    const std::filesystem::path path(saveFile.path);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto written = engine::WriteFileAtomic(path, WriteMapData(map, true));
    if (!written) {
        // The old file stays; so does the pending change, which the next autosave retries.
        engine::LogError("map editor: {} not written: {}", saveFile.path, written.error);
        if (reportError) reportError(saveFile.name + ": " + written.error);
        if (fileChanged) fileChangedTime = TimeUtils::GetTimeStamp();
        return false;
    }
    fileChanged = false;
    saveFile.valid = true;
    saveFile.saveTime = map.saveTime;
    return true;
}

}  // namespace game::mapeditor
