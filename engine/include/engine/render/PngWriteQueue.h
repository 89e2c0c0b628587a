#pragma once
// PNG files encoded and written on one worker thread, so that a save costs
// the frame only its read-back. A file appears under its name only once it
// is complete (written under a temporary name, then renamed). Each write's
// result is handed back on the engine thread at the start of the first frame
// after it is complete, in the order the writes were asked for.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class PngWriteQueue {
public:
    // RGBA8888 rows, tightly packed.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        bool bottomUp = false;  // first row is the bottom one (as GL reads back)
        bool premultiplied = false;
    };
    using Done = std::function<void(bool written)>;

    static PngWriteQueue& instance();

    // Engine thread. Writes to `path` (PNG with alpha, or RGB without);
    // `done` runs on the engine thread from a later deliver().
    void submit(Pixels pixels, std::string path, bool withAlpha, Done done);
    // Engine thread, at the start of a frame: runs `done` of the writes asked
    // for before the call that have finished, in order, stopping at the first
    // unfinished one. With `wait`, waits for all of them first (the manual
    // clock, so that a run replays exactly).
    void deliver(bool wait);
    // Writes whose `done` has not run yet.
    std::size_t pending() const { return entries_.size(); }
    // Waits for the worker, then drops the results not yet delivered without
    // running them (a fresh world: callers' scenes are gone).
    void clear();

    PngWriteQueue(const PngWriteQueue&) = delete;
    PngWriteQueue& operator=(const PngWriteQueue&) = delete;

private:
    struct Job;
    struct Entry {
        std::shared_ptr<Job> job;
        Done done;
    };

    PngWriteQueue();
    ~PngWriteQueue();
    void work();
    void waitFor(const Job& job);

    // Engine thread only.
    std::deque<Entry> entries_;
    std::uint64_t serial_ = 0;  // tells temporary names apart

    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
