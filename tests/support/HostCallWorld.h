#pragma once
// The game test world that also reads its host calls: how many of a method,
// and the analytics events in the order sent.

#include <cstddef>
#include <string>
#include <vector>

#include "support/GameWorld.h"

namespace testing_support {

class HostCallWorld : public GameWorld {
public:
    std::size_t count(const std::string& method) const;
    // The arguments of every "sendLevelCompleteStatus", in order.
    std::vector<std::string> events() const;
};

}  // namespace testing_support
