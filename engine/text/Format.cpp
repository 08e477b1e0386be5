/*
 * Fills numbered placeholders in one left-to-right pass and turns floating-point values into text.
 * An inserted argument goes straight to the output and is not scanned again, so braces inside it
 * stay literal. The ToText overloads make the strings that CompositeFormat picks by index.
 */
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
            // "{digits}" with an argument for that index; anything else stays as it is.
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            bool overflow = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                // Tested before the multiplication, so a long run of digits cannot wrap round to a
                // valid index.
                if (index > 100000) overflow = true;
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && !overflow && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
            // One brace is emitted and scanning resumes right after it: "{x{0}" with the argument
            // "a" gives "{xa".
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

namespace {
// Keeping the type F matters: 0.1f gives "0.1", where widening to double first would give
// "0.10000000149011612".
template <class F>
std::string FloatText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}
}  // namespace

std::string ToText(float v) { return FloatText(v); }
std::string ToText(double v) { return FloatText(v); }

}  // namespace engine
