/*
 * Hands out an empty map and reports success for saves it discards.
 */
#include "platform/memory/MemoryPreferenceStore.h"

namespace engine {

PreferenceMap MemoryPreferenceStore::load() { return {}; }

bool MemoryPreferenceStore::save(const PreferenceMap&) { return true; }

}  // namespace engine
