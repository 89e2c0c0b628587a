/*
 * Filters the host call record by method name, walking it afresh on each query, so both results
 * start over after clearHostCalls. A method that was not called counts 0.
 */
#include "support/HostCallWorld.h"

namespace testing_support {

std::size_t HostCallWorld::count(const std::string& method) const {
    std::size_t n = 0;
    for (const HostCall& call : hostCalls()) {
        n += call.first == method ? 1 : 0;
    }
    return n;
}

std::vector<std::string> HostCallWorld::events() const {
    std::vector<std::string> out;
    for (const HostCall& call : hostCalls()) {
        if (call.first == "sendLevelCompleteStatus") {
            out.push_back(call.second);
        }
    }
    return out;
}

}  // namespace testing_support
