#pragma once
// The one way our code reads a wire body, the text form of a message for the traffic log, and
// the clean-up of float values before a message is written.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <google/protobuf/message.h>

namespace game {

// Parses a wire body into `message`, replacing whatever it held, then drops every field that
// the schema does not declare (also inside nested messages), so serialising the message again
// leaves them out. Returns false when the bytes are not valid protobuf input: a truncated
// value, a length beyond the input, field number 0, or a string field that is not UTF-8. The
// content of `message` is then unspecified; the request layer turns this into result -3.
bool ParseBody(google::protobuf::Message& message, std::string_view bytes);

// The typed form: the parsed message, or nullopt when the bytes are not a valid T.
template <class T>
std::optional<T> ParseBody(std::string_view bytes) {
    T message;
    if (!ParseBody(static_cast<google::protobuf::Message&>(message), bytes)) return std::nullopt;
    return std::optional<T>(std::move(message));
}

// The message as one line of JSON (field names as declared, only fields that differ from their
// default, 64-bit integers as quoted decimal strings). For the traffic log only: session and
// login tokens, passwords, redeem codes and order numbers are written as "***".
std::string TextForm(const google::protobuf::Message& message);

// Turns every float -0.0 of the message, nested messages and lists included, into 0.0.
// Protobuf writes -0.0 as a value; the server expects a zero volume to be left out, and 0.0
// is. Call it on a message built from client values just before it is sent.
void NormalizeNegativeZeros(google::protobuf::Message& message);

}  // namespace game
