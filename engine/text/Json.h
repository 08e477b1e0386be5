#pragma once
// JSON is nlohmann-json. `ordered_json` keeps member order where it is part of a file format.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace engine
