#pragma once
// Where the preferences live between runs: a file on desktop, nowhere in tests.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<bool, int, float, double, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Unreadable or corrupt data loads as empty; the store logs why.
    virtual PreferenceMap load() = 0;
    virtual bool save(const PreferenceMap& values) = 0;
};

}  // namespace engine
