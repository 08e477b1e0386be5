/*
 * Shows a paged history: the window opens on page 1, and the arrows ask the server for a
 * neighbouring page. Each request runs as a coroutine that holds the window object across the wait
 * and checks it again once the reply is there. An accepted reply sets the page and the total that
 * the arrows test next, and its entries become text, one line each.
 */
#include "game/shop/UIDrawLog.h"

#include <fmt/format.h>

#include "game/config/ConstText.h"
#include "game/config/PropDrawType.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroQuality.h"
#include "game/config/PropQuality.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/player/RewardLogic.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {
constexpr const char* HERO_WORD = "金兰";
}  // namespace

void UIDrawLog::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonLeft->onClick.Add([this] { OnLeftClick(); });
    ctrl->buttonRight->onClick.Add([this] { OnRightClick(); });
    InitLog();
}

void UIDrawLog::InitLog() {
    if (auto* param = Param<UIDrawLogParam>()) drawType = param->drawType;
    // With both at 1, neither arrow sends anything until a reply brings the real total.
    page = 1;
    totalPage = 1;
    const PropDrawType* type = PropDrawType::Get(drawType);
    ctrl->textInfo->SetText(TextUtils::GetText(ConstText::TEXT_DRAW_LOG_INFO, {type ? type->name : std::string()}));
    ctrl->textLogs->SetText("");
    ctrl->textPage->SetText("1");
    LoadDrawLog(1);
}

void UIDrawLog::LoadDrawLog(int32_t requested) {
    // The coroutine owns this reference, so the window object outlives the wait even when the
    // window closes; ctrl may be gone by then and is tested again.
    auto self = std::static_pointer_cast<UIDrawLog>(shared_from_this());
    // With requests 1 and 2 out, latestRequest is 2, so reply 1 fails the comparison in Load and
    // is dropped.
    Load(std::move(self), requested, ++latestRequest).Forget();
}

engine::Task<void> UIDrawLog::Load(std::shared_ptr<UIDrawLog> self, int32_t requested, uint64_t request) {
    if (self->ctrl) self->ctrl->textPage->SetText(std::to_string(requested));
    Proto::CmdLoadDrawLogReqMsg req;
    req.set_drawtype(self->drawType);
    req.set_page(requested);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadDrawLogRspMsg>(CmdCode::LoadDrawLog, req);
    if (result.resultCode != RESULT_OK || !self->ctrl) co_return;
    if (request != self->latestRequest) co_return;  // a later press asked for another page
    // A successful reply without a body reads as an empty message, which clears the log text.
    const auto& data = result.data ? *result.data : Proto::CmdLoadDrawLogRspMsg::default_instance();
    self->page = data.page();
    self->totalPage = data.totalpage();
    self->ctrl->textPage->SetText(std::to_string(requested));
    std::string text;
    for (const auto& log : data.drawlogs()) text += LogLine(log) + "\n";
    self->ctrl->textLogs->SetText(text);
}

std::string UIDrawLog::LogLine(const Proto::DrawLogData& log) {
    const DateTime t = TimeUtils::ToDateTime(log.time());
    const std::string time =
        fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::string name, word, qualityName;
    int32_t textId = ConstText::TEXT_DRAW_RESULT_N;
    if (log.ishero()) {
        const PropHero* hero = PropHero::Get(log.id());
        // An id missing from the table still gives a line, with an empty name, quality 0 and so
        // the N text.
        const int32_t quality = hero ? hero->quality : 0;
        const PropHeroQuality* q = PropHeroQuality::Get(quality);
        name = hero ? hero->name : std::string();
        qualityName = q ? q->name : std::string();
        word = HERO_WORD;
        textId = quality == 3   ? ConstText::TEXT_DRAW_RESULT_SR
                 : quality == 2 ? ConstText::TEXT_DRAW_RESULT_R
                                : ConstText::TEXT_DRAW_RESULT_N;
    } else {
        const PropEquip* equip = PropEquip::Get(log.id());
        const int32_t quality = equip ? equip->quality : 0;
        const PropQuality* q = PropQuality::Get(quality);
        name = equip ? equip->name : std::string();
        qualityName = q ? q->name : std::string();
        word = RewardLogic::EQUIP_REWARD_NAME;
        // Equipment has its own quality scale: 5 picks the SR text and 4 the R text, where heroes
        // need 3 and 2.
        textId = quality == 5   ? ConstText::TEXT_DRAW_RESULT_SR
                 : quality == 4 ? ConstText::TEXT_DRAW_RESULT_R
                                : ConstText::TEXT_DRAW_RESULT_N;
    }
    return TextUtils::GetText(textId, {time, name, word, qualityName});
}

void UIDrawLog::OnLeftClick() {
    // page moves only with an accepted reply, so two quick presses on page 3 both ask for page 2.
    if (page > 1) LoadDrawLog(page - 1);
}

void UIDrawLog::OnRightClick() {
    if (page < totalPage) LoadDrawLog(page + 1);
}

}  // namespace game
