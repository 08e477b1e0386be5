#pragma once
// Where a line of text may break: the Unicode line breaking rules with the Chinese rules for
// punctuation (the line break iterator of ICU for Chinese). A closing mark (，。！？、；：）」』】》…)
// never begins a line and an opening mark (（「『【《) never ends one; a Latin word, a number with
// its signs ("20%", "3.5", "Lv.10") and a run of spaces with what it follows stay together;
// between two ideographs a line may break.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// The positions k (0 < k ≤ size) of `paragraph`'s code points where a new line may begin,
// ascending; the end of the text is always one. A space run belongs to the line it ends: the
// break follows it. An explicit line break in the text ends a line there as well.
std::vector<size_t> LineBreakOpportunities(std::u32string_view paragraph);

}  // namespace engine
