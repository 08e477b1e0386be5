#pragma once
// What the core's tests share: fakes of the services the core calls through (the message
// service with texts from a map and recorded dialogs, the account session, the keyword
// service), the outcomes a scripted step can have, and UTC calendar times.

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/Format.h"
#include "game/core/AccountSession.h"
#include "game/core/KeywordService.h"
#include "game/core/MessageService.h"

namespace coretest {

// What a scripted loader or data manager does.
enum class Outcome {
    Succeed,
    Fail,
    Throw
};

// Milliseconds since 1970 of a UTC calendar time.
inline int64_t Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

class FakeMessageService : public game::MessageService {
public:
    struct Dialog {
        std::string kind, text, title;
        Action ok;
    };
    std::map<int32_t, std::string> texts;
    std::vector<Dialog> dialogs;

    // Registers a fresh fake and returns it (the locator shares its ownership).
    static std::shared_ptr<FakeMessageService> Install(std::map<int32_t, std::string> texts = {}) {
        auto fake = std::make_shared<FakeMessageService>();
        fake->texts = std::move(texts);
        Register(fake);
        return fake;
    }

    // The texts of the dialogs of one kind ("error" gives the codes), in order.
    std::vector<std::string> Shown(const std::string& kind) const {
        std::vector<std::string> shown;
        for (const auto& d : dialogs)
            if (d.kind == kind) shown.push_back(d.text);
        return shown;
    }

    void ShowMessage(const std::string& text) override { dialogs.push_back({"message", text, "", nullptr}); }
    void ShowWndMessage(const std::string& text) override { dialogs.push_back({"window", text, "", nullptr}); }
    void ShowConfirm(const std::string& text, const std::string& title, Action ok, Action) override {
        dialogs.push_back({"confirm", text, title, std::move(ok)});
    }
    void ShowError(int32_t code) override { dialogs.push_back({"error", std::to_string(code), "", nullptr}); }
    std::string GetText(int32_t id) override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string GetText(int32_t id, const std::vector<std::string>& args) override {
        return engine::CompositeFormat(GetText(id), args);
    }
    void ShowInfoMessage(const std::string& text, const std::string& title, Action ok) override {
        dialogs.push_back({"info", text, title, std::move(ok)});
    }
    void ShowLongMessage(const std::string& text, const std::string& title, Action ok) override {
        dialogs.push_back({"long", text, title, std::move(ok)});
    }
};

// Relogin completes at once with the next scripted result (RELOGIN_NO_CONNECTION when the
// script has run out); RELOGIN_OK also sets the joined state.
class FakeAccountSession : public game::AccountSession {
public:
    int32_t state = STATE_CLOSE;
    int logouts = 0;
    std::vector<int32_t> reloginResults;
    int relogins = 0;
    std::vector<int64_t> reloginAtUs;  // unscaled engine time of each relogin

    static std::shared_ptr<FakeAccountSession> Install(int32_t state = STATE_CLOSE) {
        auto fake = std::make_shared<FakeAccountSession>();
        fake->state = state;
        Register(fake);
        return fake;
    }
    int32_t State() const override { return state; }
    void SetState(int32_t s) override { state = s; }
    void Logout() override {
        ++logouts;
        state = STATE_CLOSE;
    }
    engine::Task<int32_t> Relogin() override {
        const size_t at = static_cast<size_t>(relogins++);
        if (auto* e = engine::Engine::Current()) reloginAtUs.push_back(e->UnscaledTimeUs());
        const int32_t result = at < reloginResults.size() ? reloginResults[at] : RELOGIN_NO_CONNECTION;
        if (result == RELOGIN_OK) state = STATE_JOIN;
        co_return result;
    }
};

class FakeKeywordService : public game::KeywordService {
public:
    std::map<std::string, std::string> words;
    std::vector<std::pair<std::string, std::string>> asked;

    std::optional<std::string> GetKeyword(const std::string& keyword, const std::string& param) override {
        asked.emplace_back(keyword, param);
        auto it = words.find(keyword);
        if (it == words.end()) return std::nullopt;
        return param.empty() ? it->second : it->second + "#" + param;
    }
};

}  // namespace coretest
