/*
 * Carries the settings between the server and memory and passes the volumes on to AudioManager.
 * LoadData overwrites the six members and then calls OnDataLoaded; SaveBattleSetting reads them
 * back through the getters and sends all six together.
 */
#include "game/social/SettingDataManager.h"

#include "CmdSetting.pb.h"
#include "game/core/AudioManager.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/MessageCodec.h"
#include "game/protocol/Proto.h"

namespace game {

engine::Task<bool> SettingDataManager::LoadData() {
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadSettingDataRspMsg>(CmdCode::LoadSettingData);
    if (result.resultCode != RESULT_OK) co_return false;
    // A success without a body counts as a message of default values, so the six members are
    // overwritten, not kept.
    const auto& reply = result.data ? *result.data : Proto::CmdLoadSettingDataRspMsg::default_instance();
    showHint = reply.showhint();
    showValid = reply.showvalid();
    confirmSkill = reply.confirmskill();
    bgmVolume = reply.bgmvolume();
    soundVolume = reply.soundvolume();
    uiSoundVolume = reply.uisoundvolume();
    // Comes after the assignments because it reads the volumes from the members.
    OnDataLoaded();
    co_return true;
}

void SettingDataManager::OnDataLoaded() {
    auto& audio = AudioManager::Instance();
    audio.SetMusicVolume(bgmVolume);
    audio.SetSoundVolume(soundVolume);
    audio.SetUISoundVolume(uiSoundVolume);
}

engine::Task<void> SettingLogic::SaveBattleSetting() {
    // The values are copied into the request before the wait, so a later change needs another
    // save.
    const auto& data = SettingDataManager::Instance();
    Proto::CmdSaveBattleSettingReqMsg req;
    req.set_showhint(data.ShowHint());
    req.set_showvalid(data.ShowValid());
    req.set_confirmskill(data.ConfirmSkill());
    req.set_bgmvolume(data.BgmVolume());
    req.set_soundvolume(data.SoundVolume());
    req.set_uisoundvolume(data.UISoundVolume());
    // Works on the filled request, so a setter for a new field belongs above it.
    NormalizeNegativeZeros(req);
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdSaveBattleSettingRspMsg>(CmdCode::SaveBattleSetting, req);
}

}  // namespace game
