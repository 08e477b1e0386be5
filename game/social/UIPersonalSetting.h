#pragma once
// The avatar chooser: the heads of the deployed heroes, the usable ones marked, the previewed
// one first and large; OK saves it (command 305) when the player owns that hero.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

struct AvatarItemData {
    int32_t avatar = 0;
    // The player may use it.
    bool activated = false;
    // May be previewed but not saved.
    bool trial = false;
};

class AvatarCell : public GridViewCell<AvatarItemData> {
public:
    CompositeStateHolder* avatarState = nullptr;
    engine::Image* imageAvatar = nullptr;

    void Bind(ViewBinder& b);
    void UpdateContent(const AvatarItemData& item) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class AvatarGridView : public TemplateGridView<AvatarItemData> {};

class UIPersonalSettingCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonClose = nullptr;
    AvatarGridView* avatarList = nullptr;
    engine::Image* imageAvatar = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonCancel = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIPersonalSetting : public UIBase<UIPersonalSettingCtrl> {
public:
    // The avatar anyone may use without owning its hero.
    static constexpr int32_t FREE_AVATAR = 1000;

    explicit UIPersonalSetting(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIPersonalSetting", std::move(param)) {}

    std::vector<AvatarItemData> avatarList;

    // The deployed heroes' avatars: the previewed first, then usable, trial, locked, each by id.
    static std::vector<AvatarItemData> BuildAvatarList(int32_t tryingAvatar);
    void UpdateList();
    void OnCellClicked(int32_t index);
    // 305 with the previewed avatar; on success the player's avatar is set and the window closes.
    engine::Task<void> Save();

protected:
    void OnLoadSuccess() override;

private:
    bool saving = false;
};

}  // namespace game
