#include "game/protocol/SchemaFiles.h"

#include "engine/core/Log.h"
#include "game/protocol/Proto.h"

// One generated header per schema file (written by game/protocol/CMakeLists.txt).
#include "ProtoHeaders.inc"

namespace game {

const std::vector<const google::protobuf::FileDescriptor*>& SchemaFiles() {
    static const std::vector<const google::protobuf::FileDescriptor*> files = [] {
        // One descriptor of each file: referring to it keeps that file's generated code in the
        // program, and with it the file's entry in the generated pool.
        const google::protobuf::FileDescriptor* const anchors[] = {
#include "ProtoAnchors.inc"
        };
        const char* const names[] = {
#include "ProtoFiles.inc"
        };
        std::vector<const google::protobuf::FileDescriptor*> found;
        for (const char* name : names) {
            const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(name);
            if (file == nullptr) {
                engine::LogError("schema file {} is not in the generated pool", name);
                continue;
            }
            found.push_back(file);
        }
        for (const auto* anchor : anchors)
            if (anchor == nullptr) engine::LogError("a schema file has no descriptor");
        return found;
    }();
    return files;
}

}  // namespace game
