#pragma once
// Keeps nothing between runs: every load is empty, every save succeeds.

#include "engine/platform/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    PreferenceMap load() override;
    bool save(const PreferenceMap& values) override;
};

}  // namespace engine
