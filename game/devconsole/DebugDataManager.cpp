/*
 * Loads the console's commands and argument lists from the server and keeps them for DebugLogic.
 * LoadData hands its reply to ApplyCmdData unless ClearData has run during the wait.
 * LoadContentData works as a cache over StoreContentData and FindContentData, which the generation
 * counter does not touch.
 */
#include "game/devconsole/DebugDataManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {
// The console runs this one itself ("/plot <story id>"); it is listed so that it is offered.
DebugCommand StoryTestCommand() { return DebugCommand{"testPlot", "plot", "剧情序号", "测试剧情", 0}; }
}  // namespace

engine::Task<bool> DebugDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadDebugCmdDataRspMsg>(
        CmdCode::LoadDebugCmdData, Proto::CmdLoadDebugCmdDataReqMsg());
    if (result.resultCode != RESULT_OK) co_return false;
    // If generation was 0 at the request and a logout made it 1, the reply belongs to the previous
    // session and must not fill the cleared list.
    if (loadGeneration != generation) {
        engine::LogWarning("console commands arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body is applied as an empty message, which still clears the old
    // commands.
    ApplyCmdData(result.data ? *result.data : Proto::CmdLoadDebugCmdDataRspMsg::default_instance());
    co_return true;
}

void DebugDataManager::ApplyCmdData(const Proto::CmdLoadDebugCmdDataRspMsg& data) {
    Enabled = data.enabled();
    commands.clear();
    commands.reserve(static_cast<size_t>(data.commands_size()) + 1);
    for (const auto& command : data.commands()) commands.push_back(DebugCommand::From(command));
    // Added last on purpose: ParseLine lets the last match win, so this entry takes the name
    // "plot" even if a server command has it too.
    if (!commands.empty()) commands.push_back(StoryTestCommand());
}

void DebugDataManager::ClearData() {
    ++generation;
    commands.clear();
    Enabled = false;
}

engine::Task<DebugDataManager::ContentList> DebugDataManager::LoadContentData(int32_t contentType) {
    if (const ContentList* kept = FindContentData(contentType)) co_return *kept;
    Proto::CmdLoadDebugContentDataReqMsg req;
    req.set_contenttype(contentType);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadDebugContentDataRspMsg>(
        CmdCode::LoadDebugContentData, req);
    if (result.resultCode != RESULT_OK) co_return ContentList{};
    // Another run may have fetched the same kind meanwhile; the first kept list stays.
    if (const ContentList* kept = FindContentData(contentType)) co_return *kept;
    ContentList list;
    // A successful reply without a body keeps an empty list, which counts as found, so this kind
    // is not requested again.
    if (result.data) list.assign(result.data->contents().begin(), result.data->contents().end());
    StoreContentData(contentType, list);
    co_return list;
}

void DebugDataManager::StoreContentData(int32_t contentType, ContentList list) {
    contents.insert_or_assign(contentType, std::move(list));
}

// The pointer survives the adding of other kinds, as map nodes do not move, but storing the same
// kind again changes the list behind it.
const DebugDataManager::ContentList* DebugDataManager::FindContentData(int32_t contentType) const {
    auto it = contents.find(contentType);
    return it == contents.end() ? nullptr : &it->second;
}

}  // namespace game
