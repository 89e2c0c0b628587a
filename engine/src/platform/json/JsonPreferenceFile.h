#pragma once
// One JSON object in one file; saved through a temporary file and a rename so
// that a crash mid-write leaves the previous file whole.

#include <string>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class JsonPreferenceFile final : public PreferenceStore {
public:
    explicit JsonPreferenceFile(std::string path);
    PreferenceMap load() override;
    bool save(const PreferenceMap& values) override;

private:
    std::string path_;
};

}  // namespace engine
