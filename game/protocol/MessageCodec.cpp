#include "game/protocol/MessageCodec.h"

#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/json_util.h>

#include "engine/core/Log.h"

namespace game {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr std::string_view kMasked = "***";

void ForwardProtobufLog(google::protobuf::LogLevel level, const char* /*file*/, int /*line*/,
                        const std::string& text) {
    engine::LogLevel ours = engine::LogLevel::Info;
    if (level == google::protobuf::LOGLEVEL_WARNING) ours = engine::LogLevel::Warning;
    if (level >= google::protobuf::LOGLEVEL_ERROR) ours = engine::LogLevel::Error;
    engine::LogLine(ours, "protobuf: " + text);
}

// Protobuf's own diagnostics (such as a string field that is not UTF-8) go to the program's
// log rather than straight to standard error.
void RouteProtobufLog() {
    static const bool routed = [] {
        google::protobuf::SetLogHandler(&ForwardProtobufLog);
        return true;
    }();
    (void)routed;
}

// How a secret string field is written in the text form, or nullopt when it is not secret.
std::optional<std::string> MaskedValue(const Descriptor& message, const FieldDescriptor& field,
                                       const std::string& value) {
    if (value.empty()) return std::nullopt;
    const std::string& name = field.name();
    if (name == "token" || name == "password" || name == "orderNo") return std::string(kMasked);
    if (name == "code" && message.name() == "CmdRedeemCodeReqMsg") return std::string(kMasked);
    // The simulated payment's console line carries the goods id and the order number.
    if (name == "command" && message.name() == "CmdExecuteDebugCmdReqMsg" &&
        (value == "/pay" || value.rfind("/pay ", 0) == 0))
        return "/pay " + std::string(kMasked);
    return std::nullopt;
}

// Calls visit(m) for the message and for every message it holds, at any depth, in field
// order. Only message-typed fields are looked at.
template <class Visit>
void ForEachMessage(Message& message, Visit& visit) {
    visit(message);
    const Descriptor& type = *message.GetDescriptor();
    const Reflection& reflection = *message.GetReflection();
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor& field = *type.field(i);
        if (field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (field.is_repeated()) {
            const int count = reflection.FieldSize(message, &field);
            for (int j = 0; j < count; ++j) ForEachMessage(*reflection.MutableRepeatedMessage(&message, &field, j), visit);
        } else if (reflection.HasField(message, &field)) {
            ForEachMessage(*reflection.MutableMessage(&message, &field), visit);
        }
    }
}

// Calls fix(message, field) for every field of the given kind, in the message and in every
// message it holds.
template <class Fix>
void ForEachFieldOfKind(Message& root, FieldDescriptor::CppType kind, Fix fix) {
    auto visit = [&](Message& message) {
        const Descriptor& type = *message.GetDescriptor();
        for (int i = 0; i < type.field_count(); ++i)
            if (type.field(i)->cpp_type() == kind) fix(message, type.field(i));
    };
    ForEachMessage(root, visit);
}

void MaskSecrets(Message& root) {
    ForEachFieldOfKind(root, FieldDescriptor::CPPTYPE_STRING, [](Message& message, const FieldDescriptor* field) {
        const Reflection& reflection = *message.GetReflection();
        const Descriptor& type = *message.GetDescriptor();
        if (!field->is_repeated()) {
            if (auto masked = MaskedValue(type, *field, reflection.GetString(message, field)))
                reflection.SetString(&message, field, *masked);
            return;
        }
        for (int j = 0; j < reflection.FieldSize(message, field); ++j)
            if (auto masked = MaskedValue(type, *field, reflection.GetRepeatedString(message, field, j)))
                reflection.SetRepeatedString(&message, field, j, *masked);
    });
}

// The same as protobuf's DiscardUnknownFields, which lists every set field through reflection
// on the way down and so takes about twice as long on a large reply.
void DropUnknownFields(Message& root) {
    auto visit = [](Message& message) {
        const Reflection& reflection = *message.GetReflection();
        if (!reflection.GetUnknownFields(message).empty()) reflection.MutableUnknownFields(&message)->Clear();
    };
    ForEachMessage(root, visit);
}

bool IsNegativeZero(float value) { return value == 0.0f && std::signbit(value); }

}  // namespace

bool ParseBody(Message& message, std::string_view bytes) {
    RouteProtobufLog();
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return false;
    DropUnknownFields(message);
    return true;
}

std::string TextForm(const Message& message) {
    RouteProtobufLog();
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    MaskSecrets(*copy);

    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = false;
    options.preserve_proto_field_names = true;
    std::string text;
    if (google::protobuf::util::MessageToJsonString(*copy, &text, options).ok()) return text;
    // The JSON mapping refuses some contents (a string that is not UTF-8); the log line
    // still shows the message, in protobuf's one-line text format.
    return copy->ShortDebugString();
}

void NormalizeNegativeZeros(Message& root) {
    ForEachFieldOfKind(root, FieldDescriptor::CPPTYPE_FLOAT, [](Message& message, const FieldDescriptor* field) {
        const Reflection& reflection = *message.GetReflection();
        if (!field->is_repeated()) {
            if (IsNegativeZero(reflection.GetFloat(message, field))) reflection.SetFloat(&message, field, 0.0f);
            return;
        }
        for (int j = 0; j < reflection.FieldSize(message, field); ++j)
            if (IsNegativeZero(reflection.GetRepeatedFloat(message, field, j)))
                reflection.SetRepeatedFloat(&message, field, j, 0.0f);
    });
}

}  // namespace game
