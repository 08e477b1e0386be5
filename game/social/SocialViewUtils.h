#pragma once
// Small pieces the social windows and cells share: looks for views built from their
// declaration, null-safe showing and texts, and the head picture of a hero id.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/VHScrollView.h"
#include "game/ui/BuiltLists.h"
#include "game/ui/ViewBinder.h"

namespace game {

// In a view built from its declaration (no template file): `count` states without looks, so
// that the state index the code sets is kept as set. Does nothing in the other modes.
void BuildStates(ViewBinder& b, CompositeStateHolder* holder, int32_t count);
// In a view built from its declaration: `count` toggle tab buttons in the group.
void BuildTabs(ViewBinder& b, StateButtonGroup* group, int32_t count);
// In a view built from its declaration: the field gets a face to be tapped and its text.
void BuildInputField(ViewBinder& b, engine::InputField* field);
// In a view built from its declaration: lays the elements beside `first` out again in rows by
// their sizes now, after some have been given sizes of their own (lists, panels).
void RelayoutBuilt(ViewBinder& b, engine::Component* first);
// In a view built from its declaration: sets the element's rect size.
void BuildSize(ViewBinder& b, engine::Component* element, engine::Vec2 size);

// The speech bubbles of chat lines and board messages: the bubble is this much wider and taller
// than its text, and a line with a sender's name row is this much taller again.
constexpr float BUBBLE_PAD_X = 131;
constexpr float BUBBLE_PAD_Y = 60;
constexpr float BUBBLE_NAME_ROW = 80;
// The height `text` takes in `label` laid out at `width`, escaped as shown; the label keeps
// its own text.
float MeasureTextHeight(engine::Label* label, std::string_view text, float width);

void SetShown(engine::GameObject* object, bool shown);
void SetShown(engine::Component* component, bool shown);
void SetText(engine::Label* label, std::string text);
// Text of players or the server, escaped so that it shows as it stands in a rich label.
void SetPlainText(engine::Label* label, std::string_view text);

// "Assets/Art/Avatar/Head/" and the head picture of the hero's row; empty without a row.
std::string HeadAddress(int32_t heroId);
// Loads the hero's head picture into `image`; without a hero row the image shows none.
void LoadHead(engine::Image* image, int32_t heroId);

}  // namespace game
