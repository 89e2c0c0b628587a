#pragma once
// Loud misuse: a call that breaks the engine's contract logs one warning
// naming the mistake and does nothing, instead of failing silently.
//
//     if (failIf(child == nullptr, "Node", "addChild: no child")) {
//         return;
//     }

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Log.h"

namespace engine {

// True, with a misuse warning, when `condition` holds.
inline bool failIf(bool condition, std::string_view tag, std::string_view message) {
    if (condition) {
        log::write(log::Level::Warning, log::Topic::Misuse, tag, message);
    }
    return condition;
}

// The same with a message that is only built when needed.
template <class MakeMessage>
requires std::is_invocable_r_v<std::string, MakeMessage>
bool failIf(bool condition, std::string_view tag, MakeMessage&& makeMessage) {
    if (condition) {
        const std::string message = makeMessage();
        log::write(log::Level::Warning, log::Topic::Misuse, tag, message);
    }
    return condition;
}

}  // namespace engine
