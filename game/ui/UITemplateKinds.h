#pragma once
// The house style of the game's window templates: node kinds (engine::TemplateExpander) that
// the template files in assets/Prefabs use, so that ninety windows share one look and each file
// says only what is its own. Colours and sizes follow the screen conventions: a dark blue-grey
// canvas, lighter grey-blue panels, mid-blue buttons (green to confirm, red for a dangerous
// action), white text, red badges at a button's upper right corner.
//
// Every kind takes the node's usual keys too ("name", "rect", "active", "components",
// "children"); components and children given with a kind are kept after the kind's own.
//
//   window   a window's root: "view" (the view component with its settings, e.g.
//            {"type": "UIMailListCtrl", "sceenPriority": 30}), and its "content" child
//            holding "children"; "screen": true draws the opaque full-screen background,
//            "popup": [width, height] centres a panel over a dimming mask and puts
//            "children" inside that panel ("title": a text id, "close": the close button's
//            element name, shown at the panel's upper right corner); "mask": true dims the screen
//            without a panel ("maskColor" for another colour); "topbar": true adds the
//            top bar with "back" (the back button's element name, default "buttonBack"),
//            "title" (a text id; "titleName" names the title label) and "resources" (coins and
//            gold with their add buttons).
//   panel    a flat panel; "style": "panel" (default), "dark", "light", "clear"; "color";
//            "raycast": true makes it catch touches.
//   label    a text label; "caption" (a text id) or "text"; "size" (40 by default), "align"
//            ("left", "center", "right", "top", "topleft" ...), "color", "bold", "wrap"
//            (true by default).
//   button   a button with its caption centred; "style": "primary" (default), "confirm",
//            "danger", "plain", "clear"; "caption" or "text"; "size" (44); "icon": a sprite
//            address drawn inside; "state": true makes it a StateButton (looks by state).
//   tabs     a tab bar: "tabs": [{"name", "caption", "badge"?, "icon"?}, ...] laid out in equal
//            parts along "direction" ("horizontal" default, "vertical"), each a state button
//            (normal and selected looks), under one StateButtonGroup on the node; "selected"
//            is the tab shown selected at open (none by default).
//   badge    a red dot at the parent's upper right corner (a RedDot with its two states).
//   icon     a picture: "sprite" (an address; placeholders stand in for missing art), kept in
//            its proportions inside the rect unless "stretch": true.
//   bar      a horizontal progress bar: the node is the filled image ("fill" 0..1, "color"),
//            drawn over a dark back.
//   input    a text field: "placeholder" (a text id), "limit", "password": true; the field's
//            text label is "Text".
//   list     a scroll view clipped to its rect: "view" is the list component with its
//            parameters (its "scrollRect" and "cellTemplate" are filled in), "cell" the cell's
//            node (kept inactive as the template, under the scroll view), "horizontal": true
//            scrolls sideways (the view lays its cells out in columns).

namespace game {

// Registers the kinds (idempotent).
void RegisterUITemplateKinds();

}  // namespace game
