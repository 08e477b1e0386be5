// Arbitrary bytes as the body of a reply or push message of any schema file: parsing never
// crashes, it keeps no field the schema does not declare (the same as protobuf's own clean-up),
// and what it wrote parses back to the same bytes. The text form of whatever parsed is made too,
// since the traffic log prints it.
//
// An input is two bytes that pick the message, then the body. The pick is an index into the
// reply messages sorted by full name (modulo their number), so that the fuzzer's coverage
// feedback follows the one message an input was mutated for, and a run costs one parse, not one
// for each of the few hundred messages.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "engine/core/Log.h"
#include "game/protocol/MessageCodec.h"
#include "game/protocol/SchemaFiles.h"

namespace {

using google::protobuf::Message;

// One prototype of each message whose name ends in RspMsg, over every listed schema file.
const std::vector<const Message*>& ReplyPrototypes() {
    static const std::vector<const Message*> prototypes = [] {
        engine::SetLogPrinting(false);
        const char* const listed[] = {
#include "ProtoFiles.inc"
        };
        game::SchemaFiles();  // links every generated file in
        const auto* pool = google::protobuf::DescriptorPool::generated_pool();
        auto* factory = google::protobuf::MessageFactory::generated_factory();
        std::vector<const Message*> out;
        for (const char* name : listed) {
            const auto* file = pool->FindFileByName(name);
            if (file == nullptr) std::abort();  // a listed schema file is missing from the program
            for (int i = 0; i < file->message_type_count(); ++i) {
                const auto* type = file->message_type(i);
                if (std::string_view(type->name()).ends_with("RspMsg"))
                    out.push_back(factory->GetPrototype(type));
            }
        }
        if (out.empty()) std::abort();
        std::sort(out.begin(), out.end(), [](const Message* a, const Message* b) {
            return a->GetDescriptor()->full_name() < b->GetDescriptor()->full_name();
        });
        return out;
    }();
    return prototypes;
}

// One message over one body.
void CheckBody(const Message& prototype, std::string_view bytes) {
    std::unique_ptr<Message> first(prototype.New());
    if (!game::ParseBody(*first, bytes)) return;
    const std::string written = first->SerializeAsString();
    if (written.size() != first->ByteSizeLong()) std::abort();

    // The helper drops exactly what protobuf's own clean-up drops.
    std::unique_ptr<Message> reference(prototype.New());
    if (!reference->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) std::abort();
    reference->DiscardUnknownFields();
    if (reference->SerializeAsString() != written) std::abort();

    std::unique_ptr<Message> second(prototype.New());
    if (!game::ParseBody(*second, written)) std::abort();
    if (second->SerializeAsString() != written) std::abort();
    (void)game::TextForm(*first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto& prototypes = ReplyPrototypes();
    const size_t pick = ((static_cast<size_t>(data[0]) << 8) | data[1]) % prototypes.size();
    CheckBody(*prototypes[pick], std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    return 0;
}
