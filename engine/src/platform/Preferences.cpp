/*
 * Keeps typed preferences in memory, loaded when a store is set and written back only by flush. An
 * optional host store comes first: reads, writes and erasures of the keys it holds go to it and
 * leave values_ untouched. The getters share lookup and return the default when a key is missing
 * or its type does not fit. mutex_ guards the values and both stores.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/json/JsonPreferenceFile.h"
#include "platform/memory/MemoryPreferenceStore.h"

namespace engine {

Preferences& Preferences::instance() {
    static Preferences preferences;
    return preferences;
}

Preferences::Preferences() : store_(std::make_unique<MemoryPreferenceStore>()) {}

void Preferences::useFile(const std::string& path) { useStore(std::make_unique<JsonPreferenceFile>(path)); }

void Preferences::useMemory() { useStore(std::make_unique<MemoryPreferenceStore>()); }

// Changes not yet flushed to the previous store are lost, so flush before switching. A null store
// means memory only.
void Preferences::useStore(std::unique_ptr<PreferenceStore> store) {
    if (!store) {
        store = std::make_unique<MemoryPreferenceStore>();
    }
    // Loaded before locking, so readers are not held up by a slow file.
    PreferenceMap loaded = store->load();
    std::lock_guard lock(mutex_);
    store_ = std::move(store);
    values_ = std::move(loaded);
    // Host sharing ends with every switch, so shareWithHost has to be called after the store is
    // chosen.
    host_.reset();
}

void Preferences::shareWithHost(std::unique_ptr<HostPreferenceStore> host) {
    std::lock_guard lock(mutex_);
    host_ = std::move(host);
}

// The caller must hold mutex_. The value is returned as a copy, so it stays usable after the lock
// is gone.
std::optional<PreferenceValue> Preferences::lookup(std::string_view key) const {
    if (host_ && host_->holds(key)) {
        return host_->get(key);
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

template <class T>
T Preferences::getNumber(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::optional<PreferenceValue> found = lookup(key);
    if (!found) {
        return defaultValue;
    }
    return std::visit(
        [defaultValue](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            // Flags and texts are never turned into numbers: a stored "12" or true gives the
            // default.
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
                return defaultValue;
            } else if constexpr (std::is_same_v<T, int> && !std::is_same_v<V, int>) {
                // A fraction is cut towards zero; what no int can hold keeps the default.
                const double d = static_cast<double>(v);
                // Converting a double outside the int range is undefined, so the range is tested
                // first; a double holds both limits exactly. 2.9 becomes 2 and -2.9 becomes -2,
                // while 3e9, NaN and infinity give the default.
                if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<int>::min()) ||
                    d > static_cast<double>(std::numeric_limits<int>::max())) {
                    return defaultValue;
                }
                return static_cast<int>(d);
            } else {
                return static_cast<T>(v);
            }
        },
        *found);
}

bool Preferences::getBool(std::string_view key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::optional<PreferenceValue> found = lookup(key);
    if (!found) {
        return defaultValue;
    }
    // No conversion here either: a stored 1 is not true but gives the default.
    const bool* value = std::get_if<bool>(&*found);
    return value != nullptr ? *value : defaultValue;
}

int Preferences::getInt(std::string_view key, int defaultValue) const { return getNumber<int>(key, defaultValue); }

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    return getNumber<float>(key, defaultValue);
}

double Preferences::getDouble(std::string_view key, double defaultValue) const {
    return getNumber<double>(key, defaultValue);
}

std::string Preferences::getString(std::string_view key, std::string defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::optional<PreferenceValue> found = lookup(key);
    if (!found) {
        return defaultValue;
    }
    const std::string* value = std::get_if<std::string>(&*found);
    return value != nullptr ? *value : defaultValue;
}

// The typed setters all end here. A new value may have another type than the old one, and it is
// not on disk until flush.
void Preferences::set(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    if (host_ && host_->holds(key)) {
        host_->set(key, value);
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        // An owned string is built only for a new key; the lookup itself works on the view.
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void Preferences::setBool(std::string_view key, bool value) { set(key, value); }
void Preferences::setInt(std::string_view key, int value) { set(key, value); }
void Preferences::setFloat(std::string_view key, float value) { set(key, value); }
void Preferences::setDouble(std::string_view key, double value) { set(key, value); }
void Preferences::setString(std::string_view key, std::string value) { set(key, std::move(value)); }

bool Preferences::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return lookup(key).has_value();
}

// Erasing a key that the host holds leaves an entry of the same name in values_ alone.
void Preferences::erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (host_ && host_->holds(key)) {
        host_->erase(key);
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

bool Preferences::flush() {
    std::lock_guard lock(mutex_);
    const bool hostSaved = !host_ || host_->flush();
    // save stands on the left of && so that it runs even when the host failed to flush. True means
    // that both succeeded.
    return store_->save(values_) && hostSaved;
}

}  // namespace engine
