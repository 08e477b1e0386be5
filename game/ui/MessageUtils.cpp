/*
 * Turns text ids into strings and passes them to the message service. The shorter overloads fill
 * in a null callback or an empty title and end in a fuller overload or in the service itself. Each
 * overload that calls the service tests the pointer first, so without a service the callbacks are
 * dropped without being run.
 */
#include "game/ui/MessageUtils.h"

namespace game {

void MessageUtils::ShowError(int32_t errorCode) {
    if (auto* s = MessageService::Instance()) s->ShowError(errorCode);
}

void MessageUtils::ShowText(int32_t textId, const Args& args) {
    // The service is fetched once, so the lookup and the display go to the same one.
    if (auto* s = MessageService::Instance()) s->ShowMessage(s->GetText(textId, args));
}

void MessageUtils::ShowWndText(int32_t textId, const Args& args) {
    if (auto* s = MessageService::Instance()) s->ShowWndMessage(s->GetText(textId, args));
}

// The null callback selects the overload that takes an Action; without it this method would call
// itself.
void MessageUtils::ShowInfoText(int32_t textId, const Args& args) { ShowInfoText(textId, nullptr, args); }

void MessageUtils::ShowInfoText(int32_t textId, Action okFunc, const Args& args) {
    if (auto* s = MessageService::Instance()) s->ShowInfoMessage(s->GetText(textId, args), "", std::move(okFunc));
}

// A nullptr does not convert to int32_t, so this cannot land on the overload with a title id.
void MessageUtils::ShowLongText(int32_t textId, const Args& args) { ShowLongText(textId, nullptr, args); }

void MessageUtils::ShowLongText(int32_t textId, Action okFunc, const Args& args) {
    if (auto* s = MessageService::Instance()) s->ShowLongMessage(s->GetText(textId, args), "", std::move(okFunc));
}

void MessageUtils::ShowLongText(int32_t textId, int32_t titleId, Action okFunc, const Args& args) {
    if (auto* s = MessageService::Instance())
        s->ShowLongMessage(s->GetText(textId, args), s->GetText(titleId), std::move(okFunc));
}

void MessageUtils::ShowConfirm(int32_t textId, Action okFunc, const Args& args) {
    // The third argument must stay: leaving out the null cancel callback would make this overload
    // call itself without end.
    ShowConfirm(textId, std::move(okFunc), nullptr, args);
}

void MessageUtils::ShowConfirm(int32_t textId, int32_t titleId, Action okFunc, const Args& args) {
    ShowConfirm(textId, titleId, std::move(okFunc), nullptr, args);
}

void MessageUtils::ShowConfirm(int32_t textId, int32_t titleId, Action okFunc, Action cancelFunc, const Args& args) {
    // The arguments format the message only; the title is looked up without them.
    if (auto* s = MessageService::Instance())
        s->ShowConfirm(s->GetText(textId, args), s->GetText(titleId), std::move(okFunc), std::move(cancelFunc));
}

void MessageUtils::ShowConfirm(int32_t textId, Action okFunc, Action cancelFunc, const Args& args) {
    if (auto* s = MessageService::Instance())
        s->ShowConfirm(s->GetText(textId, args), "", std::move(okFunc), std::move(cancelFunc));
}

}  // namespace game
