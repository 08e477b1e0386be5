#pragma once
// The editor's save files: the main map file, written on Save, and a ring of ten autosaves,
// one written five seconds after the first unsaved change. At start the newest file opens;
// when an autosave is newer than the main file the person editing chooses from a list (or
// starts an empty map). Every file is written atomically: a failed write keeps the old file
// and is reported in the tip. Nothing readable is ever overwritten unseen: a main file that
// does not read is moved aside before the editor opens, and the main file is written only
// with a map that keeps every invariant of the map file (the autosaves keep the work as it is).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/homebase/MapData.h"

namespace game::mapeditor {

struct SaveFileInfo {
    std::string name;
    std::string path;
    int64_t saveTime = 0;  // the file's saveTime, ms since 1970 UTC
    bool valid = false;    // the file exists and reads as a map

    bool operator==(const SaveFileInfo&) const = default;
};

class SaveManager : public Singleton<SaveManager> {
public:
    static constexpr int32_t AUTO_SAVE_COUNT = 10;
    static constexpr int64_t AUTO_SAVE_DELAY_MS = 5000;

    // Where the files lie: <baseFolder>/Data/Map/map.json and <baseFolder>/Temp/autosaveN.json.
    std::filesystem::path baseFolder;

    SaveFileInfo normalSave;
    std::array<SaveFileInfo, AUTO_SAVE_COUNT> autoSave;
    bool fileChanged = false;
    int64_t fileChangedTime = 0;
    int32_t previewAutoSaveIndex = -1;
    std::optional<SaveFileInfo> selectedSave;
    // The person chose an empty map in the save list.
    bool startEmpty = false;
    // Shown to the person editing when a save cannot be chosen from (the list panel) or was
    // chosen; set by the panels.
    std::function<void(const std::vector<SaveFileInfo>&)> showSaveList;
    // The map to write and the editor that loads; set by the editor.
    std::function<MapData()> getMapData;
    std::function<void(const MapData&)> loadMapData;
    // Tells the person editing what became of a save: a write that failed, a map refused, a
    // damaged main file moved aside (the editor shows it in its tip line).
    std::function<void(const std::string&)> notice;

    std::filesystem::path MainPath() const;
    std::filesystem::path AutoSavePath(int32_t n) const;  // n = 1 to 10

    // Finds the newest save, lets the person choose when an autosave is newer than the main
    // file, and loads the chosen one. Waits (a frame at a time) while the list is shown. The
    // ring goes on after the newest valid autosave, whichever file opens.
    engine::Task<void> InitLoad();
    // Reads and loads a save; false (reported) when it no longer reads as a map.
    bool Load(const SaveFileInfo& saveFile);
    void MarkChanged();
    void CheckAutoSave();
    bool AutoSave();
    // The next autosave, then the main file: the main file only when the map keeps every
    // invariant of the map file (else the fault is reported and the main file stays). True
    // when the main file was written, an autosave that failed beside it told with it.
    bool Save();
    // Writes the editor's map to the save's file; on failure the old file stays, the save keeps
    // its state and the change stays pending.
    bool SaveFile(SaveFileInfo& saveFile);
    // `error` (when given) tells why a file that exists is not valid.
    static SaveFileInfo CreateSaveFileInfo(std::string name, std::string path, std::string* error = nullptr);
    // The saves offered in the list: the main file (when valid) first, then the valid
    // autosaves, newest first.
    std::vector<SaveFileInfo> ListedSaves() const;
    // Renames a main file that exists but does not read to a free name beside it
    // ("map.json.broken-<local time>"), so that no later Save replaces it; the new path, or
    // empty when there was nothing to move or the rename failed (both reported).
    std::filesystem::path MoveAside(const std::string& why);

private:
    bool Write(SaveFileInfo& saveFile, const MapData& map);
    void Tell(const std::string& text) const {
        if (notice) notice(text);
    }
};

}  // namespace game::mapeditor
