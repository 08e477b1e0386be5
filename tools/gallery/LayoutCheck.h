#pragma once
// The layout rules every window of the game keeps, checked on a window as it stands on the
// screen (its view loaded and laid out):
// - no two visible interactive elements overlap (an element inside another, such as a button
//   in a list cell, does not count), and each lies inside the screen;
// - no visible label shows an element name of the window or an unfilled "{n}", and no visible
//   button has an empty caption;
// - a full-screen window (one that hides the windows below it) covers the whole screen with an
//   opaque background;
// - a badge lies on the rectangle of the element it marks;
// - a list's rows fit across its viewport, and each of its cells is cut, if at all, only
//   along the scroll axis by the viewport; a fixed grid's columns (rows) fit its rectangle;
// - a label's text fits its rectangle at its font size (on one line where it does not wrap,
//   within its height where it does), unless the label shortens (an ellipsis asked for) or
//   fits its text itself;
// - an element on a panel (an image of 90 % alpha or more, smaller than the screen) lies
//   within it, and a close button ("×") lies on a panel at its upper right corner;
// - a hero's figure lies within its slot (the object holding its figure container);
// - a label's lines break as Chinese typesetting breaks them: no line a wrap starts begins
//   with a closing mark (，。！？、；：）」』】》… and their narrow forms), none a wrap ends
//   ends with an opening one (（「『【《), and no wrap cuts a Latin word or a number.
// - every picture says what it shows: none is the catalogue's plain panel;
// - a panel is opaque: none holding texts or controls is drawn at 80 to 99 % alpha over the
//   window below or over texts and controls of its own window;
// - a picture's mark (its stand-in's glyph) is at least 28 units high and no plain image
//   (a strip, a tag, a button's face) or text is drawn over a fifth of it or more (a shade
//   over the whole of it dims it and is allowed);
// - a shown badge covers no text;
// - a list's cells lie within its content (or its viewport) along the scroll axis, so that a
//   scroll shows each whole;
// - no two shown buttons outside lists and tabs bear the same caption under different names;
// - a window without a mask over another (a toast) lies over none of the controls of the
//   windows below that they leave in sight;
// - a slider's track shows against what it lies on.
// - a tab group shows one of its tabs selected (unless it may stand with none), and a tab
//   wheel has a selected tab;
// - a field lower than two lines read apart (and not sized to its text) keeps its text on one
//   line, and a resource bar's amount holds the widest amount it may show on one line;
// - no shown label's text is printed over another's;
// - a list's cell is no longer than the viewport along its scroll axis, and what it shows (its
//   texts, pictures and controls) lies within it;
// - the tutorial's box lies over neither its highlight nor the texts of the element it points
//   at and of the panel or cell that holds that element.
// An element is visible when it is active, not faded out by a canvas group and not wholly
// clipped by a mask; its rectangle is taken as the masks clip it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Label;
}
namespace game {
class IUIView;
}

namespace gallery {

struct LayoutProblem {
    std::string window;
    // The element's path from the window's root.
    std::string element;
    std::string what;
};

std::vector<LayoutProblem> CheckLayout(const game::IUIView& window, engine::Vec2 screenSize);

// What the shown windows other than `pictured` show that no picture of it means to show: an
// error of the error table (a refusal's notice) or an unfilled "{n}" (CheckLayout tells the
// window's own).
std::vector<LayoutProblem> CheckShownMessages(const std::string& pictured, engine::Vec2 screenSize);

std::string Describe(const LayoutProblem& problem);

// What breaks the line breaking rule above in `label` as it is laid out in its rect; none when
// its lines keep it.
std::optional<std::string> LineBreakProblem(const engine::Label& label);

}  // namespace gallery
