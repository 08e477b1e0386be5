/*
 * Reads sizes and lengths from the headers of image and sound files, and derives names and colours
 * from addresses, without decoding pixels or samples. ReadImageSize tells PNG from JPEG by the
 * leading bytes and passes either result through Plausible, so each side it returns lies in
 * 1..kMaxImageSide. The byte readers check no bounds; their callers compare the offset with the
 * buffer's length first.
 */
#include "engine/assets/Decoders.h"

namespace engine {
namespace {
// Pictures larger than this on a side are not plausible for a phone game's art.
constexpr uint32_t kMaxImageSide = 32768;

uint32_t Be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}
uint32_t Be16(std::string_view b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1])); }
uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16) |
           (uint32_t(uint8_t(b[at + 3])) << 24);
}

std::optional<ImageSize> Plausible(uint32_t w, uint32_t h) {
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
    return ImageSize{int(w), int(h)};
}

std::optional<ImageSize> ReadJpegSize(std::string_view b) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (uint8_t(b[i]) != 0xFF) return std::nullopt;
        uint8_t marker = uint8_t(b[i + 1]);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
        // The length counts its own two bytes but not the marker, so the next segment starts at i
        // + 2 + length.
        uint32_t length = Be16(b, i + 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the frame range but are not frame headers; reading one as such
        // would give a false size.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > b.size() || length < 7) return std::nullopt;
            return Plausible(Be16(b, i + 7), Be16(b, i + 5));
        }
        i += 2 + length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view b) {
    static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 24 && std::string_view(reinterpret_cast<const char*>(png), 8) == b.substr(0, 8)) {
        if (b.substr(12, 4) != "IHDR") return std::nullopt;
        return Plausible(Be32(b, 16), Be32(b, 20));
    }
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) return ReadJpegSize(b);
    return std::nullopt;
}

std::optional<int64_t> ReadWaveLengthMs(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    size_t i = 12;
    while (i + 8 <= b.size()) {
        std::string_view id = b.substr(i, 4);
        uint64_t size = Le32(b, i + 4);
        // The byte rate sits 8 bytes into the chunk's body. The walk ends at the data chunk, so
        // the format chunk has to come before it for a length to be found.
        if (id == "fmt " && size >= 16 && i + 8 + 16 <= b.size()) byteRate = Le32(b, i + 8 + 8);
        if (id == "data") {
            // A data chunk may claim more than the file holds (a stream cut short): take what is there.
            dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, b.size() - (i + 8)));
            break;
        }
        // Chunks are padded to an even length: a 5-byte body moves i on by 14.
        i += 8 + size + (size & 1);
    }
    if (!dataSize || byteRate == 0) return std::nullopt;
    // Widened to 64 bits before multiplying. 44100 bytes at 176400 bytes per second give 250 ms.
    return static_cast<int64_t>(*dataSize) * 1000 / byteRate;
}

std::string AssetName(std::string_view address) {
    size_t slash = address.rfind('/');
    std::string_view file = slash == std::string_view::npos ? address : address.substr(slash + 1);
    size_t dot = file.rfind('.');
    // A leading dot starts no extension: ".a" stays whole, while "a.b.png" gives "a.b".
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

Color PlaceholderColour(std::string_view address) {
    uint32_t h = 2166136261u;
    for (char c : address) {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    // Maps one byte of the hash from 0..255 to 0.3..0.9, which keeps each channel away from both
    // extremes.
    auto part = [&](int shift) { return 0.3f + 0.6f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {part(0), part(8), part(16), 1.0f};
}

}  // namespace engine
