#pragma once
// The traffic log: one plain log line per frame sent or received (never for the heartbeat),
// the text form of the message it carries, and the connection diagnostics. It exists only in
// development builds and is written only while `enableLogInfo` is on; the text form masks
// tokens, passwords, redeem codes and order numbers. Error lines of the network code are
// written whatever the switch says.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/GameConfig.h"

namespace google::protobuf {
class Message;
}

namespace game {

class TrafficLog {
public:
#if GAME_DEVELOPMENT_BUILD
    // The build's switch (GameConfig), which a developer or a test may turn at run time.
    static inline bool enableLogInfo = GameConfig::enableLogInfo;
    static bool On() { return enableLogInfo; }
#else
    static inline bool enableLogInfo = false;  // ignored: release builds have no traffic log
    static bool On() { return false; }
#endif

    // "发送协议：c(cmd) o(order) l(bodyLength)"
    static void Sent(int32_t cmd, uint8_t order, size_t bodyLength);
    // "收到协议：c(cmd) o(order) r(resultCode) l(bodyLength)"
    static void Received(int32_t cmd, uint8_t order, int32_t resultCode, size_t bodyLength);
    // The message's one-line text form.
    static void Message(const google::protobuf::Message& message);
    // A diagnostic line ("连接成功" ...).
    static void Line(std::string_view text);
};

}  // namespace game
