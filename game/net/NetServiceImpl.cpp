#include "game/net/NetServiceImpl.h"

#include "CmdSystem.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/core/AccountSession.h"
#include "game/core/MessageService.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/net/NetUiPort.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

void NetServiceImpl::HandleError(int32_t, int32_t errCode) {
    if (errCode == ERROR_SYSTEM_EMPTY) return;
    if (auto* messages = MessageService::Instance()) messages->ShowError(errCode);
}

engine::Task<void> NetServiceImpl::ReconnectAuto() { co_return; }

engine::Task<bool> NetServiceImpl::HeartBeat() {
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdHeartBeatRspMsg>(CmdCode::HeartBeat, false);
    if (result.resultCode != RESULT_OK) co_return false;
    // A success without body still proves the link; the server time stays as it was.
    if (result.data) TimeUtils::serverTime = result.data->servertime();
    co_return true;
}

engine::Task<int32_t> NetServiceImpl::ReloginOnce() {
    auto* session = AccountSession::Instance();
    if (!session) co_return AccountSession::RELOGIN_REFUSED;
    try {
        co_return co_await session->Relogin();
    } catch (...) {
        // Counted as a refusal: the reconnection ends and logs out rather than hang.
        engine::LogException(std::current_exception(), "relogin");
    }
    co_return AccountSession::RELOGIN_REFUSED;
}

engine::Task<bool> NetServiceImpl::Reconnect() {
    int32_t state = AccountSession::CurrentState();
    if (state == AccountSession::STATE_LOAD) {
        // The join's requests: no block was taken here, so none is lifted.
        OnReconnectError();
        co_return false;
    }
    if (state == AccountSession::STATE_CLOSE) co_return false;

    if (reconnecting) {
        if (NetManager::Instance().ConnectCount() != connectsAtStart) co_return false;
        co_await engine::WaitUntil([this] { return !reconnecting; });
        state = AccountSession::CurrentState();
        if (state == AccountSession::STATE_JOIN) co_return true;
        if (state != AccountSession::STATE_WAIT) co_return false;
    }

    reconnecting = true;
    connectsAtStart = NetManager::Instance().ConnectCount();
    if (auto* session = AccountSession::Instance()) session->SetState(AccountSession::STATE_WAIT);
    auto* ui = NetUiPort::Instance();
    if (ui) {
        reconnectBlock = ui->BlockInteraction();
        ui->OpenReconnectWindow();
    }

    int32_t result = co_await ReloginOnce();
    for (int attempt = 1; attempt < RELOGIN_ATTEMPTS && result != AccountSession::RELOGIN_OK &&
                          result != AccountSession::RELOGIN_REFUSED;
         ++attempt) {
        co_await engine::DelayRealtime(RELOGIN_PAUSE_MS);
        result = co_await ReloginOnce();
    }

    ui = NetUiPort::Instance();
    if (result == AccountSession::RELOGIN_OK) {
        if (ui) ui->CloseReconnectWindow();
        reconnecting = false;
        reconnectBlock.Release();
        co_return true;
    }
    // The logout closes every window; the reconnect window is closed here all the same, so
    // that it never outlives its reconnection.
    if (ui) ui->CloseReconnectWindow();
    reconnecting = false;
    reconnectBlock.Release();
    OnReconnectError();
    co_return false;
}

void NetServiceImpl::OnReconnectError() {
    AccountSession::RequestLogout();
    if (auto* messages = MessageService::Instance()) messages->ShowError(ERROR_RECONNECT_FAILED);
}

}  // namespace game
