#pragma once
// Composite formatting of player-visible texts: "{0}" is replaced by the first argument,
// "{1}" by the second and so on; "{{" and "}}" are literal braces. It never throws: a
// placeholder without an argument, a stray brace or anything else it cannot read is left in
// the text as it stands.

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args);

// The text form of an argument: integers in plain decimal, floating point in the shortest
// form that reads back the same, booleans as "True"/"False", strings as they are.
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T v) {
    return fmt::format("{}", v);
}
std::string ToText(float v);
std::string ToText(double v);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::vector<std::string> texts{ToText(args)...};
    return CompositeFormat(format, texts);
}

}  // namespace engine
