#pragma once
// The map editor's scene as the desktop program builds it: the camera that fits the map view
// to the window, the editor with its panels' state, the map area behind every object that
// takes the pointer on empty ground, and the window's panels. The editor's start-up begins at
// once and runs over the next frames.

#include <filesystem>

namespace engine {
class Scene;
}

namespace game::mapeditor {

class MapEditor;

// `baseFolder` holds the save files (Data/Map/map.json and Temp/autosaveN.json).
MapEditor& BuildMapEditorScene(engine::Scene& scene, const std::filesystem::path& baseFolder);

}  // namespace game::mapeditor
