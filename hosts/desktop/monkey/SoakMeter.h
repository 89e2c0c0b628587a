#pragma once
// Memory over a long monkey session: resident memory, the heap in use and
// the texture cache sampled every so many events, and their growth per
// 100,000 events by a least-squares line through the samples taken after a
// given event (the first visit of every scene), so that what the first
// visits load does not count as growth.
//
// Resident memory moves in steps the allocator makes (it keeps freed blocks
// of a 4 MiB picture for the next one, the sanitizer's allocator holds freed
// memory in quarantine), so the heap in use is the figure a leak shows in.
// It swings with the scene in play, so it is taken each time the level menu
// opens, and the lowest of those in each interval is compared like with like.

#include <cstddef>
#include <optional>
#include <vector>

namespace host {

struct MemorySample {
    long event = 0;
    std::size_t residentBytes = 0;
    std::size_t heapBytes = 0;
    std::size_t textureBytes = 0;
    std::size_t textures = 0;
    // The lowest heap in use at an opening of the level menu since the last sample (0: none).
    std::size_t menuHeapBytes = 0;
};

// Resident memory of this process now (0 where it cannot be read).
std::size_t residentBytes();
// Bytes the program holds from the heap now (the sanitizer's allocator in its builds).
std::size_t heapInUse();
// All of it and the texture cache now.
MemorySample sampleMemory(long event);

struct Growth {
    double residentPer100k = 0.0;  // bytes per 100,000 events
    double heapPer100k = 0.0;
    double menuHeapPer100k = 0.0;  // 0 without two samples that have one
    double texturesPer100k = 0.0;
    long fromEvent = 0;
    long toEvent = 0;
    std::size_t samples = 0;
};

// The growth from the samples at or after `fromEvent`; nullopt with fewer than two.
// A sample's level-menu figure counts only if its interval (from the sample
// before) begins at or after `fromEvent`.
std::optional<Growth> growthAfter(const std::vector<MemorySample>& samples, long fromEvent);

}  // namespace host
