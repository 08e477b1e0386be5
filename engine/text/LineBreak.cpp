#include "engine/text/LineBreak.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace engine {

namespace {

// One iterator a thread: making one reads the rule tables, setting a text is cheap.
icu::BreakIterator* LineIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

}  // namespace

std::vector<size_t> LineBreakOpportunities(std::u32string_view paragraph) {
    std::vector<size_t> breaks;
    if (paragraph.empty()) return breaks;
    icu::BreakIterator* iterator = LineIterator();
    if (!iterator) {
        // Without the rule tables every boundary between code points is taken.
        for (size_t k = 1; k <= paragraph.size(); ++k) breaks.push_back(k);
        return breaks;
    }
    // The iterator counts UTF-16 units; `codePointAt[u]` turns unit offset u back into a code
    // point offset.
    icu::UnicodeString units;
    std::vector<size_t> codePointAt;
    codePointAt.reserve(paragraph.size() * 2 + 1);
    for (size_t k = 0; k < paragraph.size(); ++k) {
        char32_t c = paragraph[k];
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        const int32_t before = units.length();
        units.append(static_cast<UChar32>(c));
        for (int32_t u = before; u < units.length(); ++u) codePointAt.push_back(k);
    }
    codePointAt.push_back(paragraph.size());
    iterator->setText(units);
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        if (at > 0 && static_cast<size_t>(at) < codePointAt.size()) breaks.push_back(codePointAt[static_cast<size_t>(at)]);
    if (breaks.empty() || breaks.back() != paragraph.size()) breaks.push_back(paragraph.size());
    return breaks;
}

}  // namespace engine
