#pragma once
// The outcome of every server request: the result code the caller tests, and the reply
// message when one came and could be read.

#include <cstdint>
#include <optional>
#include <utility>

namespace game {

// Result codes of the client's own (the server's codes are positive).
inline constexpr int32_t RESULT_OK = 0;
inline constexpr int32_t RESULT_BODY_UNREADABLE = -3;  // the reply body did not parse
inline constexpr int32_t RESULT_TIMEOUT = -4;          // no reply in time, or not connected

template <class T>
struct Result {
    // 0 success, -3 reply body unreadable, -4 timed out or not connected, else the server's
    // code from the reply frame.
    int32_t resultCode = RESULT_OK;
    // The reply message; none for -4, for -3 and for a reply without body.
    std::optional<T> data;

    static Result ResultOf(int32_t resultCode, std::optional<T> data) { return Result{resultCode, std::move(data)}; }
};

}  // namespace game
