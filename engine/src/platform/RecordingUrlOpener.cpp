/*
 * Records each link in order, tells the listener if one is set, and reports success without
 * opening anything.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::open(const std::string& url) {
    opened_.push_back(url);
    if (listener_) {
        listener_(url);
    }
    return true;
}

}  // namespace engine
