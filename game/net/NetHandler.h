#pragma once
// Push handlers by command id. Each handler class lists its handlers in a compile-time table:
//
//   class HeroHandler {
//   public:
//       static void OnPushAddHero(const Proto::CmdPushAddHeroRspMsg& msg);
//       static constexpr NetHandler table[] = {
//           Push<&HeroHandler::OnPushAddHero>(CmdCode::PushAddHero),
//       };
//   };
//
// and NetManager::RegisterHandler<HeroHandler>() records every entry, a later entry for the
// same command replacing an earlier one. The message type is the handler's parameter type. A
// handler is a static method; a non-static one is called on the class's Instance().

#include <cstdint>
#include <memory>
#include <type_traits>

#include <google/protobuf/message.h>

namespace game {

struct NetHandler {
    int32_t cmd = 0;
    // A default message of the handler's type, for the push body to be parsed into.
    std::unique_ptr<google::protobuf::Message> (*newMessage)() = nullptr;
    // Calls the handler with a message made by newMessage.
    void (*invoke)(const google::protobuf::Message& message) = nullptr;
};

namespace detail {
template <class F>
struct PushTraits;
template <class M>
struct PushTraits<void (*)(const M&)> {
    using Message = M;
    using Class = void;
};
template <class C, class M>
struct PushTraits<void (C::*)(const M&)> {
    using Message = M;
    using Class = C;
};
}  // namespace detail

template <auto Fn>
constexpr NetHandler Push(int32_t cmd) {
    using Traits = detail::PushTraits<decltype(Fn)>;
    using M = typename Traits::Message;
    static_assert(std::is_base_of_v<google::protobuf::Message, M>, "a push handler takes one wire message");
    return NetHandler{
        cmd,
        []() -> std::unique_ptr<google::protobuf::Message> { return std::make_unique<M>(); },
        [](const google::protobuf::Message& message) {
            if constexpr (std::is_void_v<typename Traits::Class>)
                Fn(static_cast<const M&>(message));
            else
                (Traits::Class::Instance().*Fn)(static_cast<const M&>(message));
        },
    };
}

}  // namespace game
