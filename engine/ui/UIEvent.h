#pragma once
// The listener list of an interface control (a click, a value change). Listeners are what
// code adds at run time, so a copy of a control (Instantiate) starts with none.

#include "engine/core/CallbackList.h"

namespace engine {

template <class... Args>
class UIEvent : public CallbackList<Args...> {
public:
    UIEvent() = default;
    UIEvent(const UIEvent&) : CallbackList<Args...>() {}
    UIEvent& operator=(const UIEvent&) { return *this; }
};

}  // namespace engine
