#pragma once
// The seed of the sandbox's generator as the tools' command lines give it: a whole decimal
// number that fits 64 bits, no sign.

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace localserver {

inline bool ParseSeed(const char* text, uint64_t& out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || end == text || *end != '\0' || errno == ERANGE || text[0] == '-') return false;
    out = v;
    return true;
}

}  // namespace localserver
