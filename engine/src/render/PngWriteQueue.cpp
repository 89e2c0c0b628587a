/*
 * Encodes pixels to PNG and writes them to disk on one worker thread, then reports the results on
 * the caller's side in the order of submission. A submitted job is shared by two lists: queue_
 * feeds the worker and is guarded by the mutex, while entries_ pairs the job with its callback and
 * is used without a lock. For that reason submit, deliver and clear must be called from the same
 * thread. Callbacks run in deliver, not on the worker.
 */
#include "engine/render/PngWriteQueue.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "render/image/PngEncoder.h"

namespace engine {
namespace {

constexpr const char* kTag = "png-write";

// Returns the reason on failure, empty on success. Worker thread: no log.
std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return "cannot open for writing";
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked as well, because buffered bytes may reach the disk only then and a full
    // disk can show up this late.
    const bool closed = std::fclose(file) == 0;
    return wrote && closed ? std::string() : std::string("write failed (disk full?)");
}

}  // namespace

// The worker uses the fields without a lock while run is going. Other code may read written and
// error only after seeing finished under the mutex.
struct PngWriteQueue::Job {
    Pixels pixels;
    std::string path;
    std::string temporary;
    bool withAlpha = true;
    // Set by the worker before `finished` goes true (under the queue's mutex).
    bool finished = false;
    bool written = false;
    std::string error;

    void run() {
        image::PngSource source;
        source.width = pixels.width;
        source.height = pixels.height;
        source.rgba = pixels.rgba;
        source.bottomUp = pixels.bottomUp;
        source.premultiplied = pixels.premultiplied;
        source.withAlpha = withAlpha;
        std::string why;
        const std::vector<std::uint8_t> bytes = image::encodePng(source, {}, &why);
        pixels = {};  // the memory goes back as soon as it is encoded
        if (bytes.empty()) {
            error = "cannot encode: " + why;
            return;
        }
        // The bytes go to a temporary name first and are renamed once complete, so a failed write
        // does not leave a half-written file at path. Both failure branches fall through to the
        // removal at the end.
        if (std::string failed = writeFile(temporary, bytes); !failed.empty()) {
            error = failed;
        } else {
            std::error_code ec;
            std::filesystem::rename(temporary, path, ec);
            if (!ec) {
                written = true;
                return;
            }
            error = "cannot rename the finished file into place: " + ec.message();
        }
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
};

PngWriteQueue& PngWriteQueue::instance() {
    static PngWriteQueue queue;
    return queue;
}

PngWriteQueue::PngWriteQueue() = default;

PngWriteQueue::~PngWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot slip in between the worker's check of its
        // condition and its going to sleep, which would lose the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();  // the queued writes finish first: a save just before quitting lands
    }
}

void PngWriteQueue::submit(Pixels pixels, std::string path, bool withAlpha, Done done) {
    auto job = std::make_shared<Job>();
    job->pixels = std::move(pixels);
    // Built before path is moved from. The serial number keeps two saves to one path apart, for
    // example "shot.png.part3" and "shot.png.part4".
    job->temporary = path + ".part" + std::to_string(++serial_);
    job->path = std::move(path);
    job->withAlpha = withAlpha;
    entries_.push_back({job, std::move(done)});
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        // The thread starts with the first write. It blocks on the mutex in work until this scope
        // ends.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { work(); });
        }
    }
    wake_.notify_one();
}

void PngWriteQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping, and nothing left to write
        }
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        // The job has left queue_ but is not done, so clear needs this flag to know that a write
        // is still going on. The lock is dropped during run to let submit and deliver proceed
        // while the disk is busy.
        busy_ = true;
        lock.unlock();
        job->run();
        lock.lock();
        job->finished = true;
        busy_ = false;
        finished_.notify_all();
    }
}

void PngWriteQueue::waitFor(const Job& job) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&job] { return job.finished; });
}

void PngWriteQueue::deliver(bool wait) {
    // Writes asked for by the callbacks below wait for a later frame.
    for (std::size_t count = entries_.size(); count > 0; --count) {
        Entry& front = entries_.front();
        if (wait) {
            waitFor(*front.job);
        } else {
            std::lock_guard lock(mutex_);
            if (!front.job->finished) {
                // Stops at the first unfinished write, so a callback is not run ahead of an
                // earlier one.
                return;
            }
        }
        // The entry is taken out and the lock is free before the callback runs, so the callback
        // can submit another write.
        Entry entry = std::move(front);
        entries_.pop_front();
        if (!entry.job->written) {
            log::warning(kTag, "cannot save '" + entry.job->path + "': " + entry.job->error);
        }
        if (entry.done) {
            entry.done(entry.job->written);
        }
    }
}

// Files already queued are still written, but their callbacks are dropped without being called.
void PngWriteQueue::clear() {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    std::deque<Entry> dropped;
    dropped.swap(entries_);  // destroyed after the swap, in case a callback's captures ask for a write
}

}  // namespace engine
