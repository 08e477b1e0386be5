/*
 * Writes the traffic log through the engine's info log; each method tests On() first, so a call
 * with the switch off writes nothing.
 */
#include "game/net/TrafficLog.h"

#include "engine/core/Log.h"
#include "game/protocol/MessageCodec.h"

namespace game {

void TrafficLog::Sent(int32_t cmd, uint8_t order, size_t bodyLength) {
    if (On()) engine::LogInfo("发送协议：c({}) o({}) l({})", cmd, order, bodyLength);
}

void TrafficLog::Received(int32_t cmd, uint8_t order, int32_t resultCode, size_t bodyLength) {
    if (On()) engine::LogInfo("收到协议：c({}) o({}) r({}) l({})", cmd, order, resultCode, bodyLength);
}

void TrafficLog::Message(const google::protobuf::Message& message) {
    // TextForm runs only behind the switch, so a message is not turned into text while the log is
    // off.
    if (On()) engine::LogInfo("{}", TextForm(message));
}

void TrafficLog::Line(std::string_view text) {
    if (On()) engine::LogInfo("{}", text);
}

}  // namespace game
