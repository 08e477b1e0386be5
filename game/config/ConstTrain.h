#pragma once
// Formation-lesson goals (PropFormLesson.cond).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstTrain {
    static constexpr int32_t FORM_LESSON_COND_CLEAR_BEAD = 1;
    static constexpr int32_t FORM_LESSON_COND_CLEAR_ALL = 2;
    static constexpr int32_t FORM_LESSON_COND_START_FROM = 3;
};

}  // namespace game
