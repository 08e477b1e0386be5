#pragma once
// Readers of the built-in asset formats. Each takes the file's bytes and throws
// AssetLoadError on data it cannot use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Pixel size from a PNG's header (or a baseline/progressive JPEG's frame header); nothing
// when the bytes are neither or the size is not plausible.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

// Length of a RIFF/WAVE file in milliseconds, or nothing when it is not one.
std::optional<int64_t> ReadWaveLengthMs(std::string_view bytes);

// The file name of an address without folder and extension ("Assets/Art/a/b.png" → "b").
std::string AssetName(std::string_view address);

// A stable colour for a placeholder, from its address.
Color PlaceholderColour(std::string_view address);

}  // namespace engine
