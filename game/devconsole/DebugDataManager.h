#pragma once
// The console's data: whether the server enabled the console for this account and the
// commands it offers, loaded at the join (command 501), and the argument lists fetched on
// first use per kind (command 504), which are the same for every account and kept for the
// process.
//
// A successful load replaces the command list, so a second load never lists a command twice;
// the console's own story-test command follows the server's whenever the server sent any.
// Logout drops the commands and the enabled flag, so nothing of one account's console reaches
// the next login.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CmdDebug.pb.h"
#include "game/protocol/Proto.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/devconsole/DebugCommand.h"

namespace game {

class DebugDataManager : public BaseDataManager<DebugDataManager> {
public:
    using ContentList = std::vector<Proto::DebugContentData>;

    // Command 501 (empty body). True on result 0, with the reply applied.
    engine::Task<bool> LoadData() override;
    void ClearData() override;

    // The argument list of `contentType`: the kept list, or command 504; on result 0 the
    // reply's list is kept and returned. Any other result gives an empty list and keeps
    // nothing, so the next call asks again.
    engine::Task<ContentList> LoadContentData(int32_t contentType);

    // What a 501 reply sets: the enabled flag, then the server's commands in their order and,
    // when there is at least one, the story-test command.
    void ApplyCmdData(const Proto::CmdLoadDebugCmdDataRspMsg& data);
    // Keeps an argument list as a 504 reply does.
    void StoreContentData(int32_t contentType, ContentList list);

    const std::vector<DebugCommand>& Commands() const { return commands; }
    // The kept argument list of a kind, or null.
    const ContentList* FindContentData(int32_t contentType) const;

    // The server has enabled the console for this account.
    bool Enabled = false;

private:
    std::vector<DebugCommand> commands;
    std::map<int32_t, ContentList> contents;
    // Moves on at every logout, so a load reply that arrives after it is not applied.
    uint64_t generation = 0;
};

}  // namespace game
