#pragma once
// The CJK font of the desktop, opened with SDL_ttf at the pixel sizes asked for. The file is
// the one configured (a setting, or the GAME_FONT_FILE environment variable), else what
// fontconfig's fc-match picks for Chinese text, else a known path of the WenQuanYi font.
// Kerning is off, so a line is as wide as the sum of its glyph advances: the text measurer
// adds them up from one reference size, and a picture drawn at another size differs from
// that by the hinting of its glyphs (and an italic's slant). Two faces are open: the
// reference size the measurer reads, and one that is set to each other size as it is asked
// for (every open face holds its own tables and glyph cache, a few hundred kilobytes of a CJK
// font). Reset closes both, and with them the glyph cache SDL_ttf keeps for each.

#include <memory>
#include <string>

struct _TTF_Font;

namespace engine {

// The font file to use, or empty when none is found.
std::string FindCjkFontFile(const std::string& configured = {});

class SdlFonts {
public:
    // Sizes outside 1 … kMaxPixelSize are held to that range.
    static constexpr int kMaxPixelSize = 512;

    // Null (logged) when the file cannot be opened.
    static std::shared_ptr<SdlFonts> Open(const std::string& path);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The font at that size; a size other than the reference one stays until the next call.
    _TTF_Font* At(int pixelSize);
    static constexpr int kReferenceSize = 64;
    const std::string& Path() const { return path; }
    // Closes every font; they are opened again as asked for.
    void Reset();

private:
    explicit SdlFonts(std::string path) : path(std::move(path)) {}
    std::string path;
    _TTF_Font* Open(int pixelSize);
    _TTF_Font* reference = nullptr;  // at kReferenceSize
    _TTF_Font* sized = nullptr;      // at sizedAt
    int sizedAt = 0;
};

}  // namespace engine
