#pragma once
// Typed key/value settings shared by the game and the host. Reads take the
// caller's default for a missing key or a value of another kind (numbers
// convert between int, float and double; bool and string never convert).

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/HostPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

class Preferences {
public:
    static Preferences& instance();

    // Switches the back-end and loads what it holds; values set before are
    // dropped, and so is a store shared with the host.
    void useFile(const std::string& path);
    void useMemory();
    void useStore(std::unique_ptr<PreferenceStore> store);
    // From now on the keys `host` holds are read and written there, never
    // here; nullptr ends the sharing.
    void shareWithHost(std::unique_ptr<HostPreferenceStore> host);

    bool getBool(std::string_view key, bool defaultValue = false) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    double getDouble(std::string_view key, double defaultValue = 0.0) const;
    std::string getString(std::string_view key, std::string defaultValue = {}) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string value);

    bool has(std::string_view key) const;
    void erase(std::string_view key);
    // Writes every value to the back-end; false when that failed.
    bool flush();

private:
    Preferences();
    void set(std::string_view key, PreferenceValue value);
    // The value under `key`, wherever it lives. Called with the lock held.
    std::optional<PreferenceValue> lookup(std::string_view key) const;
    template <class T>
    T getNumber(std::string_view key, T defaultValue) const;

    mutable std::mutex mutex_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<HostPreferenceStore> host_;
    PreferenceMap values_;
};

}  // namespace engine
