#include "game/homebase/mapeditor/MapEditorScene.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISystem.h"
#include "game/homebase/Wonderland.h"
#include "game/ui/StandInArtMaker.h"
#include "game/homebase/mapeditor/EditorCamera.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorInput.h"
#include "game/homebase/mapeditor/MapEditorView.h"
#include "game/homebase/mapeditor/SaveManager.h"
#include "game/homebase/mapeditor/UIMapEditor.h"

namespace game::mapeditor {

MapEditor& BuildMapEditorScene(engine::Scene& scene, const std::filesystem::path& baseFolder) {
    // The building templates carry the game's components; the pictures no file gives are the
    // game's stand-ins, as in the game.
    RegisterHomebaseComponents();
    StandInArtMaker::Install(engine::AssetCatalogue::Current());
    auto& cameraObject = scene.CreateObject("EditorCamera");
    cameraObject.AddComponent<engine::Camera>().MakeMain();
    cameraObject.AddComponent<EditorCamera>();
    // Pointer hits on the map's objects and on the map area behind them.
    cameraObject.AddComponent<engine::Physics2DRaycaster>();
    SaveManager::Instance().baseFolder = baseFolder;
    auto& root = scene.CreateObject("MapEditor");
    root.AddComponent<UIMapEditor>();
    auto& editor = root.AddComponent<MapEditor>();
    auto& area = scene.CreateObject("MapArea");
    area.GetTransform().SetLocalPosition({0, 0, 10});  // behind every object of the map
    area.AddComponent<engine::BoxCollider2D>().size = {400, 400};
    area.AddComponent<MapEditorInput>();
    engine::CreateUIObject("MapEditorView").AddComponent<MapEditorView>();
    editor.StartUp().Forget();
    return editor;
}

}  // namespace game::mapeditor
