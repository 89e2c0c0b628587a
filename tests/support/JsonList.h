#pragma once
// A JSON array of strings, the way the host stores a list in a preference.

#include <string>
#include <vector>

namespace testing_support {

std::string jsonList(const std::vector<std::string>& items);

}  // namespace testing_support
