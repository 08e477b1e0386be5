#pragma once
// What the add-friend prompt after a battle asks of the battle flow, which is built beside the
// social windows: the last battle's assist player and friend points, and the end of the flow's
// wait for the prompt. The composition root registers the implementation at start-up; until
// then Get() answers with NullSocialBattleFlowPort (no assist, no points, no wait to end).
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Service.h"

namespace game {

// The assist player of the last battle, as the add-friend prompt shows it.
struct AssistPlayerInfo {
    int64_t playerId = 0;
    std::string playerName;
    int32_t playerLevel = 0;
    int32_t heroId = 0;
    int32_t heroLevel = 0;
};

class NullSocialBattleFlowPort;

class SocialBattleFlowPort : public Service<SocialBattleFlowPort> {
public:
    using Null = NullSocialBattleFlowPort;
    virtual ~SocialBattleFlowPort() = default;

    // The assist player of the last battle; none without an assist.
    virtual std::optional<AssistPlayerInfo> LastAssistPlayer() = 0;
    // Friend points gained through the last assist (0: none).
    virtual int32_t LastFriendPoint() = 0;
    // The battle flow waits for the add-friend prompt until this is set true.
    virtual void SetAddFriendAskEnd(bool end) = 0;
};

// No battle flow: no assist, no points, and no wait.
class NullSocialBattleFlowPort : public SocialBattleFlowPort {
public:
    std::optional<AssistPlayerInfo> LastAssistPlayer() override { return std::nullopt; }
    int32_t LastFriendPoint() override { return 0; }
    void SetAddFriendAskEnd(bool) override {}
};

}  // namespace game
