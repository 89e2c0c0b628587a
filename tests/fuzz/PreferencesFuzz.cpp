// The preferences file: whatever is on disk loads without harm, and what it
// loads as survives a save and a reload unchanged.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "platform/json/JsonPreferenceFile.h"

namespace {

// The kinds must match first, which also makes the std::get calls below valid: they would throw on
// another alternative. NaN is counted as equal to NaN, because a plain comparison would report a
// change where there is none.
bool sameValue(const engine::PreferenceValue& a, const engine::PreferenceValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || *x == y;
    }
    if (const float* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        return (std::isnan(*x) && std::isnan(y)) || *x == y;
    }
    // The remaining kinds have no NaN, so the variant's own comparison is enough.
    return a == b;
}

const std::string& folder() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("dovetide-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::string path = folder() + "/preferences.json";
    {
        // Truncating removes what the previous input and its save left behind. The stream closes
        // at the end of this scope, so all bytes are written before the load opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::JsonPreferenceFile file(path);
    const engine::PreferenceMap first = file.load();
    fuzz::check(file.save(first), "the loaded values can be saved");
    const engine::PreferenceMap second = file.load();
    // Equal sizes together with the lookup of each first key prove that the key sets are the same;
    // the lookups alone would miss a key that the reload added.
    fuzz::check(first.size() == second.size(), "a reload keeps every key");
    for (const auto& [key, value] : first) {
        const auto it = second.find(key);
        fuzz::check(it != second.end(), "a reload keeps every key");
        // The iterator is only read here because a failed check aborts, so a missing key does not
        // get this far.
        fuzz::check(sameValue(value, it->second), "a reload keeps every value and its kind");
    }
    return 0;
}
