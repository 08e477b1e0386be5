/*
 * Measures text by adding up code point advances, and holds the process-wide measurer behind a
 * mutex. The base Advance measures a one-character string through MeasureWidth, while
 * WidestLineByAdvances sums Advance. A subclass whose MeasureWidth uses that helper must therefore
 * override Advance too, as FixedAdvanceMeasurer does, or the two call each other without end.
 */
#include "engine/text/TextMeasurer.h"

#include <algorithm>
#include <mutex>

#include "engine/core/ProcessReset.h"
#include "engine/text/Utf.h"

namespace engine {

bool FixedAdvanceMeasurer::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float ITextMeasurer::Advance(char32_t codePoint, float fontSize) const {
    std::string one;
    AppendUtf8(one, codePoint);
    return MeasureWidth(one, fontSize);
}

float FixedAdvanceMeasurer::Advance(char32_t c, float fontSize) const {
    // A carriage return adds nothing, so "\r\n" and "\n" line ends measure alike.
    if (c == U'\n' || c == U'\r') return 0;
    return fontSize * advance * (IsWide(c) ? 2.0f : 1.0f);
}

float ITextMeasurer::WidestLineByAdvances(std::string_view utf8, float fontSize) const {
    float widest = 0, line = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += Advance(c, fontSize);
    }
    // The last line has no newline to close it. With advance 0.5 at size 40, "abc\n中" has lines of
    // 60 and 40, so the result is 60.
    return std::max(widest, line);
}

float FixedAdvanceMeasurer::MeasureWidth(std::string_view utf8, float fontSize) const {
    return WidestLineByAdvances(utf8, fontSize);
}

namespace {
std::mutex measurerMutex;
std::shared_ptr<ITextMeasurer>& Slot() {
    static std::shared_ptr<ITextMeasurer> slot;
    return slot;
}
FixedAdvanceMeasurer& Fallback() {
    static FixedAdvanceMeasurer fallback;
    return fallback;
}
const int resetId = RegisterProcessReset([] { SetTextMeasurer(nullptr); });
}  // namespace

ITextMeasurer& TextMeasurer() {
    (void)resetId;
    std::lock_guard lock(measurerMutex);
    auto& slot = Slot();
    // The lock covers the lookup, not later use of the reference, which must not outlive the
    // installed measurer.
    return slot ? *slot : Fallback();
}

void SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
    std::lock_guard lock(measurerMutex);
    Slot() = std::move(measurer);
}

}  // namespace engine
