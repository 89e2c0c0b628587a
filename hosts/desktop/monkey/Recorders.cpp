#include "monkey/Recorders.h"

#include <algorithm>

#include "activity/HostActivity.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace host {

SessionRecorders::SessionRecorders(engine::RecordingAudioBackend& audio, HostActivity& activity,
                                   engine::RecordingUrlOpener& urls, engine::CannedHttp& http)
    : audio_(audio), activity_(activity), urls_(urls), http_(http) {}

void SessionRecorders::drain() {
    counts_.sounds += static_cast<long>(audio_.calls().size());
    counts_.hostCalls += static_cast<long>(activity_.calls().size());
    counts_.links += static_cast<long>(urls_.opened().size());
    counts_.requests += static_cast<long>(http_.requests().size());
    audio_.clearCalls();
    activity_.clearRecords();
    urls_.clear();
    http_.clearRequests();
}

void SessionRecorders::drainIfOver(std::size_t limit) {
    // A spoken text or a saved picture is a host call too; requests are far
    // fewer than sounds (and reading them copies the list).
    if (std::max({audio_.calls().size(), activity_.calls().size(), urls_.opened().size()}) > limit) {
        drain();
    }
}

}  // namespace host
