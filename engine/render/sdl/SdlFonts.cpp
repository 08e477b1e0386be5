/*
 * Finds a font file and serves it through SDL_ttf at requested pixel sizes. The search takes the
 * first candidate that is a regular file. The static Open starts the library and tries the
 * reference size, after which At opens or resizes its two faces on demand. The object owns both,
 * so a pointer from At must not be used after Reset or destruction.
 */
#include "engine/render/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool IsFile(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Asks fontconfig for a font that covers Chinese. The command is fixed: nothing from outside
// reaches the shell.
std::string FromFontconfig() {
    // The format has no newline, so the output can be used as a path unchanged.
    FILE* pipe = popen("fc-match -f '%{file}' 'sans-serif:lang=zh-cn' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}
}  // namespace

std::string FindCjkFontFile(const std::string& configured) {
    if (IsFile(configured)) return configured;
    if (!configured.empty()) LogWarning("font file \"{}\" not found; looking for another", configured);
    if (const char* env = std::getenv("GAME_FONT_FILE"); env && IsFile(env)) return env;
    if (std::string matched = FromFontconfig(); IsFile(matched)) return matched;
    for (const char* known : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                              "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
        if (IsFile(known)) return known;
    return {};
}

std::shared_ptr<SdlFonts> SdlFonts::Open(const std::string& path) {
    if (TTF_Init() != 0) {
        LogError("SDL_ttf: {}", TTF_GetError());
        return nullptr;
    }
    // From here the object's destructor balances TTF_Init, also when the check below fails.
    auto fonts = std::shared_ptr<SdlFonts>(new SdlFonts(path));
    if (!fonts->At(kReferenceSize)) return nullptr;  // the file is unusable: say so now, not at the first label
    return fonts;
}

SdlFonts::~SdlFonts() {
    // The faces must be closed while the library is still running, hence before TTF_Quit.
    Reset();
    TTF_Quit();
}

_TTF_Font* SdlFonts::Open(int pixelSize) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        LogError("font \"{}\" at {} px: {}", path, pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontKerning(font, 0);
    return font;
}

_TTF_Font* SdlFonts::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (pixelSize == kReferenceSize) {
        if (!reference) reference = Open(kReferenceSize);
        return reference;
    }
    if (sized && sizedAt == pixelSize) return sized;
    // An open face is resized in place, so a pointer handed out earlier changes size too; only if
    // resizing fails is the file opened again.
    if (!sized) {
        sized = Open(pixelSize);
    } else if (TTF_SetFontSize(sized, pixelSize) != 0) {
        LogError("font \"{}\" at {} px: {}", path, pixelSize, TTF_GetError());
        TTF_CloseFont(sized);
        sized = Open(pixelSize);
    }
    // Zero is never a clamped size, so it can mark that no face is open and the next call tries
    // again.
    sizedAt = sized ? pixelSize : 0;
    return sized;
}

void SdlFonts::Reset() {
    if (reference) TTF_CloseFont(reference);
    if (sized) TTF_CloseFont(sized);
    reference = sized = nullptr;
    sizedAt = 0;
}

}  // namespace engine
