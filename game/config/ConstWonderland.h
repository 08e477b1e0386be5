#pragma once
// Home-base object types (map file objects, PropWonderlandObject.type) and building
// functions (PropBuilding.funcType).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstWonderland {
    static constexpr int32_t WOBJ_TYPE_BUILDING = 1;
    static constexpr int32_t WOBJ_TYPE_LAND_OBJ = 2;
    static constexpr int32_t WOBJ_TYPE_SURFACE = 3;
    static constexpr int32_t WOBJ_TYPE_PATH_NODE = 4;
    static constexpr int32_t B_FUNC_MANUFACTURE = 1;
    static constexpr int32_t B_FUNC_SHOP = 2;
};

}  // namespace game
