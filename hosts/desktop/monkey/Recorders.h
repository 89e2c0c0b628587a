#pragma once
// What the stand-ins of a monkey session record (sounds, host calls, spoken
// texts, links, HTTP requests), counted and then forgotten now and then: kept
// for the whole session they would grow with it and show in the soak's heap.

#include <cstddef>

namespace engine {
class CannedHttp;
class RecordingAudioBackend;
class RecordingUrlOpener;
}  // namespace engine

namespace host {

class HostActivity;

struct RecordCounts {
    long sounds = 0;
    long hostCalls = 0;
    long links = 0;
    long requests = 0;
};

class SessionRecorders {
public:
    SessionRecorders(engine::RecordingAudioBackend& audio, HostActivity& activity, engine::RecordingUrlOpener& urls,
                     engine::CannedHttp& http);

    // Counts and forgets every record.
    void drain();
    // The same, once the sounds, host calls or links recorded pass `limit`.
    void drainIfOver(std::size_t limit);
    // Everything recorded up to the last drain.
    const RecordCounts& counts() const { return counts_; }

private:
    engine::RecordingAudioBackend& audio_;
    HostActivity& activity_;
    engine::RecordingUrlOpener& urls_;
    engine::CannedHttp& http_;
    RecordCounts counts_;
};

}  // namespace host
