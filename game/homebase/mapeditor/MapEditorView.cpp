#include "game/homebase/mapeditor/MapEditorView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"
#include "game/homebase/mapeditor/UIMapEditor.h"

namespace game::mapeditor {

namespace {

constexpr float ROW = 90;  // canvas units per button row

engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    engine::GameObject& o = engine::CreateUIObject(name, &parent);
    engine::RectTransform& r = *engine::RectOf(o);
    // Placed from the top-left corner of the screen.
    r.SetAnchors({0, 1}, {0, 1});
    r.SetPivot({0, 1});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, -y});
    return o;
}

}  // namespace

UIMapEditor* MapEditorView::Panels() const { return MapEditorLogic::Instance().uiMapEditor; }

engine::Button& MapEditorView::AddButton(engine::GameObject& parent, const std::string& text, float x, float y,
                                         float width, std::function<void()> click) {
    engine::GameObject& o = Box(parent, text, x, y, width, ROW - 10);
    auto& image = o.AddComponent<engine::Image>();
    image.color = {0.2f, 0.25f, 0.3f, 0.85f};
    auto& button = o.AddComponent<engine::Button>();
    button.onClick.Add(std::move(click));
    auto& label = Box(o, "text", 10, 10, width - 20, ROW - 30).AddComponent<engine::Label>();
    label.fontSize = 36;
    label.SetText(text);
    buttons.emplace_back(&button);
    return button;
}

engine::Label& MapEditorView::AddLabel(engine::GameObject& parent, float x, float y, float width) {
    auto& label = Box(parent, "label", x, y, width, ROW - 10).AddComponent<engine::Label>();
    label.fontSize = 36;
    return label;
}

engine::Button* MapEditorView::FindButton(const std::string& text) const {
    for (const auto& b : buttons)
        if (b && b->GetGameObject().ActiveInHierarchy() && b->GetGameObject().Name() == text) return b.Get();
    return nullptr;
}

void MapEditorView::Start() {
    auto& root = GetGameObject();
    if (!root.GetComponent<engine::Canvas>()) {
        root.AddComponent<engine::CanvasScaler>();
        root.AddComponent<engine::Canvas>().sortingOrder = 10;
    }
    const engine::Ref<MapEditorView> self(this);
    auto panels = [self]() -> UIMapEditor* { return self ? self->Panels() : nullptr; };
    auto editor = [] { return MapEditor::instance; };
    textTip = &AddLabel(root, 20, 10, 900);
    buttonSave = &AddButton(root, "Save", 940, 10, 140, [panels] {
        if (auto* p = panels()) p->OnSaveClick();
    });
    AddButton(root, "List", 1090, 10, 140, [panels] {
        if (auto* p = panels()) p->OnMapObjListClick();
    });
    textScale = &AddLabel(root, 20, ROW + 10, 300);
    AddButton(root, "+", 330, ROW + 10, 80, [panels] {
        if (auto* p = panels()) p->OnScaleKey(0.1f);
    });
    AddButton(root, "-", 420, ROW + 10, 80, [panels] {
        if (auto* p = panels()) p->OnScaleKey(-0.1f);
    });
    const char* tabs[] = {"建筑", "物件", "地表", "功能"};
    for (int32_t t = 0; t < 4; ++t)
        AddButton(root, tabs[t], 20 + 150.0f * static_cast<float>(t), 2 * ROW + 10, 140, [panels, t] {
            if (auto* p = panels()) p->tab = t;
        });
    palette = &Box(root, "palette", 20, 3 * ROW + 10, 600, 10 * ROW);
    objectPanel = &Box(root, "objectPanel", 640, 3 * ROW + 10, 580, 8 * ROW);
    textObject = &AddLabel(*objectPanel, 0, 0, 580);
    AddButton(*objectPanel, "Delete", 0, ROW, 280, [editor] {
        if (auto* e = editor()) e->DeleteSelectedObj();
    });
    AddButton(*objectPanel, "Add link", 290, ROW, 280, [editor] {
        if (auto* e = editor()) e->AddLink();
    });
    AddButton(*objectPanel, "Delete link", 0, 2 * ROW, 280, [panels] {
        if (auto* p = panels()) p->OnDeleteLinkClick();
    });
    AddButton(*objectPanel, "Title", 290, 2 * ROW, 280, [editor] {
        if (auto* e = editor()) e->EditBuildingTitle();
    });
    auto appearance = [editor](int32_t dif) {
        return [editor, dif] {
            MapEditor* e = editor();
            if (!e) return;
            if (auto* b = dynamic_cast<BuildingObj*>(e->selectedMapObject.Get())) e->ChangeBuildingAppearance(*b, dif);
        };
    };
    AddButton(*objectPanel, "<", 0, 3 * ROW, 280, appearance(-1));
    AddButton(*objectPanel, ">", 290, 3 * ROW, 280, appearance(1));
    saveList = &Box(root, "saveList", 200, 400, 840, 12 * ROW);
    saveList->AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.12f, 0.95f};
    saveList->SetActive(false);
}

void MapEditorView::RebuildPalette() {
    UIMapEditor* p = Panels();
    if (!p || !palette) return;
    for (auto* child : palette->Children()) engine::DestroyImmediate(child);
    std::erase_if(buttons, [](const auto& b) { return !b; });
    const engine::Ref<MapEditorView> self(this);
    const int32_t tab = p->tab;
    size_t count = 0;
    auto add = [&](const std::string& name, int32_t index) {
        AddButton(*palette, name, 0, ROW * static_cast<float>(count++), 600, [self, tab, index] {
            if (UIMapEditor* panels = self ? self->Panels() : nullptr) panels->OnPaletteClick(tab, index);
        });
    };
    const auto& list = tab == 0 ? p->buildings : tab == 1 ? p->landObjs : p->surfaces;
    if (tab == 3)
        for (size_t i = 0; i < p->functionals.size(); ++i) add(p->functionals[i].name, static_cast<int32_t>(i));
    else
        for (size_t i = 0; i < list.size(); ++i) add(list[i].name, static_cast<int32_t>(i));
    paletteTab = tab;
    paletteShown = p->buildings.size() + p->landObjs.size() + p->surfaces.size() + p->functionals.size();
}

void MapEditorView::RebuildSaveList() {
    UIMapEditor* p = Panels();
    if (!p || !saveList) return;
    for (auto* child : saveList->Children()) engine::DestroyImmediate(child);
    std::erase_if(buttons, [](const auto& b) { return !b; });
    const engine::Ref<MapEditorView> self(this);
    for (size_t i = 0; i < p->saveFiles.size(); ++i) {
        const auto& save = p->saveFiles[i];
        const auto index = static_cast<int32_t>(i);
        AddButton(*saveList, save.name, 20, 20 + ROW * static_cast<float>(i), 800, [self, index] {
            if (UIMapEditor* panels = self ? self->Panels() : nullptr) panels->OnSaveFileOK(index);
        });
    }
    saveListBuilt = true;
}

void MapEditorView::LateUpdate() {
    UIMapEditor* p = Panels();
    if (!p) return;
    if (textTip) textTip->SetText(p->loadingShown ? p->loadingText : p->textTip);
    if (textScale) textScale->SetText(p->textScale);
    const size_t entries = p->buildings.size() + p->landObjs.size() + p->surfaces.size() + p->functionals.size();
    if (p->tab != paletteTab || entries != paletteShown) RebuildPalette();
    if (objectPanel) objectPanel->SetActive(p->objectInfoShown);
    if (textObject && p->objectInfoShown) textObject->SetText(p->textType + " " + p->textName);
    if (saveList) {
        if (p->saveListShown && !saveListBuilt) RebuildSaveList();
        if (!p->saveListShown) saveListBuilt = false;
        saveList->SetActive(p->saveListShown);
    }
}

}  // namespace game::mapeditor
