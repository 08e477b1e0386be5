#pragma once
// The packet replay: recorded reply frames of the game server, each written as hexadecimal
// text (two digits a byte, either case), handed out one after another as request results, as
// if they had just come from the server. A developer aid that no player path reaches.
//
// The frames are outside input and are read defensively: a text of an odd number of digits,
// a character that is not a digit, a frame shorter than its header or whose length field
// disagrees with its size, and a body that is not the asked-for message all give result -3
// with the reason in the log. Asking for a frame past the end of the list gives -4 (no
// reply) and leaves the cursor where it is. Each frame that is read gets the traffic log's
// receive line, whatever its command.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/net/NetManager.h"
#include "game/net/Result.h"

namespace game {

class NetworkReproduction : public Singleton<NetworkReproduction> {
public:
    std::vector<std::string> packets;
    int32_t index = 0;

    // The frames to replay, in order; the next read takes the first.
    void SetPackets(std::vector<std::string> list) {
        packets = std::move(list);
        index = 0;
    }

    // The next recorded frame as a reply of type T.
    template <class T>
    Result<T> GetReproducedPacket() {
        const std::string* frame = Next();
        if (!frame) return Result<T>::ResultOf(RESULT_TIMEOUT, std::nullopt);
        if (!EvenDigits(*frame)) return Result<T>::ResultOf(RESULT_BODY_UNREADABLE, std::nullopt);
        return NetManager::Instance().TestMessage<T>(*frame);
    }

private:
    // The frame at the cursor, moving the cursor on; null past the end.
    const std::string* Next();
    static bool EvenDigits(std::string_view hex);
};

}  // namespace game
