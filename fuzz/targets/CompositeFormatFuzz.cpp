// The composite formatter over arbitrary format texts and arguments: it must never throw, and
// text without braces must come back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/text/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    // Arguments follow the format after the first NUL, separated by NULs.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\0') {
            parts.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    const std::string format = parts.front();
    std::vector<std::string> args(parts.begin() + 1, parts.end());
    std::string out = engine::CompositeFormat(format, args);
    if (format.find_first_of("{}") == std::string::npos && out != format) std::abort();
    return 0;
}
