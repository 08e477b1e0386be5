#pragma once
// The map editor's own asset addresses and the tip line's texts.

namespace game::mapeditor {

struct EditorPaths {
    static constexpr const char* PATH_NODE_PREFAB = "Assets/MapEditor/Misc/PathNode.prefab";
    static constexpr const char* PATH_NODE_IMAGE = "Assets/MapEditor/Misc/pathnode.png";
};

struct Tips {
    static constexpr const char* TIP_COMMON = "右键拖动地图，+/-缩放地图。";
    static constexpr const char* TIP_CREATE_OBJ = "按ESC键取消创建。";
    static constexpr const char* TIP_CREATE_PATH = "点选要连接到的路径点，按ESC取消。";
    static constexpr const char* TIP_SELECT = "取消选择：点击空地/按ESC键。移动：拖动/按方向键";
    static constexpr const char* TIP_EDIT_TITLE = "用鼠标拖动或方向键移动标题。按ESC键结束标题位置编辑。";
    // A link refused in link mode; link mode goes on.
    static constexpr const char* TIP_LINK_SELF = "路径点不能连接到自身。点选要连接到的路径点，按ESC取消。";
    static constexpr const char* TIP_LINK_REPEATED = "这两个路径点已经连接。点选要连接到的路径点，按ESC取消。";
};

}  // namespace game::mapeditor
