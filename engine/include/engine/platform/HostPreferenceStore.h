#pragma once
// Keys whose values live in the host's own store (on a phone, the activity's
// preferences): every read and write of such a key goes straight there, so a
// value the host wrote between frames is what the next read returns.

#include <optional>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class HostPreferenceStore {
public:
    virtual ~HostPreferenceStore() = default;
    // Whether `key` lives in the host's store rather than in ours.
    virtual bool holds(std::string_view key) const = 0;
    // Empty when the host has no value for the key (or one of a kind we do not keep).
    virtual std::optional<PreferenceValue> get(std::string_view key) = 0;
    virtual void set(std::string_view key, const PreferenceValue& value) = 0;
    virtual void erase(std::string_view key) = 0;
    // Makes the host's writes of ours lasting; false when that failed.
    virtual bool flush() = 0;
};

}  // namespace engine
