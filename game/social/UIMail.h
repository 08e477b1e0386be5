#pragma once
// The mail list and the mail window over MailLogic: rows with their states, the open mail with
// its text, sender, expiry and attachments, and the take, delete and paging buttons.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/playerui/RewardView.h"
#include "game/social/MailLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class MailCell : public GridViewCell<std::shared_ptr<Mail>> {
public:
    engine::Label* textTitle = nullptr;
    engine::Label* textSenderName = nullptr;
    engine::Label* textSendTime = nullptr;
    CompositeStateHolder* newState = nullptr;
    CompositeStateHolder* mailState = nullptr;

    void Bind(ViewBinder& b);
    void UpdateContent(const std::shared_ptr<Mail>& mail) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class MailGridView : public TemplateGridView<std::shared_ptr<Mail>> {};

// The taken mark of one attachment cell.
class TakeState : public engine::Component {
public:
    engine::Ref<engine::GameObject> taken;
    void RemapReferences(const engine::CloneContext& context) override { taken = context.Remap(taken); }
};

class UIMailListCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonTakeAllAttachment = nullptr;
    engine::Button* buttonDeleteAll = nullptr;
    engine::Label* textNum = nullptr;
    MailGridView* mailList = nullptr;
    engine::GameObject* empty = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIMailList : public UIBase<UIMailListCtrl> {
public:
    // Mails a mailbox holds at most, as the count line shows it.
    static constexpr int32_t MAX_MAIL_NUM = 200;

    explicit UIMailList(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMailList", std::move(param)) {}

    void UpdateMail();
    void OnCloseClick();
    void OnDeleteAllClick();
    void OnTakeAllAttachmentClick();
    void OnMailListCellClicked(int32_t index);

protected:
    void OnLoadSuccess() override;
};

class UIMailCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonTakeAttachment = nullptr;
    engine::Button* buttonDelete = nullptr;
    engine::Button* buttonPrev = nullptr;
    engine::Button* buttonNext = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;
    // The attachments; each cell carries its taken mark.
    RewardView* rewardView = nullptr;
    CompositeStateHolder* mailState = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIMail : public UIBase<UIMailCtrl> {
public:
    explicit UIMail(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMail", std::move(param)) {}

    void UpdateMail();
    void OnCloseClick();
    void OnTakeAttachmentClick();
    void OnDeleteClick();
    void OnPrevClick();
    void OnNextClick();
    // The remaining time until `expireTime`, seen from `now`: whole days followed by "天", or
    // hours and minutes under a day.
    static std::string RemainText(int64_t expireTime, int64_t now);
    // The rich text of the mail: its content, then the sender and the expiry, right-aligned.
    static std::string ContentText(const Mail& mail, int64_t now);

protected:
    void OnLoadSuccess() override;

private:
    void ShowAttachments(Mail& mail);
};

}  // namespace game
