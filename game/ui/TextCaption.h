#pragma once
// The caption of a label in a window template: a text of the text table, by id. The label
// shows it from the moment the template is read; code may write the label afterwards.

#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

class TextCaption : public engine::Component {
public:
    int32_t textId = 0;
};

}  // namespace game
