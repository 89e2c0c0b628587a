/*
 * Downloads web files through a temporary file beside the destination. start() gives the HTTP
 * backend a sink that writes to the temporary and a done callback that judges the result; the move
 * into place and the user's callbacks then run from the main thread queue. Destroying the
 * downloader sets the cancel flag, and a temporary that was not committed goes with its last
 * owner.
 */
#include "engine/platform/Downloader.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/WebUrl.h"

namespace engine {

struct Downloader::State {
    HttpSettings settings;
    SuccessCallback onSuccess;
    ErrorCallback onError;
    // Set when the downloader goes; also the transfers' cancel flag.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

namespace {

constexpr const char* kTag = "Downloader";

constexpr std::string_view kPartMark = ".part-";

// The process that writes a temporary file of this name, or 0 when the name
// is not one.
pid_t writerOf(std::string_view name) {
    // The last mark counts, since the destination's own name may contain one. "map.png.part-412-7"
    // gives 412, while "map.png.part-x-7" gives 0.
    const std::size_t mark = name.rfind(kPartMark);
    if (mark == std::string_view::npos) {
        return 0;
    }
    const std::string_view tail = name.substr(mark + kPartMark.size());
    const std::size_t dash = tail.find('-');
    auto digits = [](std::string_view s) {
        // The length limit keeps the number within the range of std::stoll, which would throw on a
        // longer one.
        return !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) {
        return 0;
    }
    return static_cast<pid_t>(std::stoll(std::string(tail.substr(0, dash))));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists but
// may not be signalled.
bool isAlive(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

std::string temporaryPathFor(const std::string& destination) {
    static std::atomic<unsigned> counter{0};
    // Staying in the destination's folder lets a plain rename finish the job. Process id and
    // counter keep parallel downloads apart, and writerOf() depends on this form.
    return destination + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The temporary file of one task; removed with the last owner unless committed.
class PartFile {
public:
    PartFile(DownloadTask task, std::string path) : task_(std::move(task)), path_(std::move(path)) {
        file_ = std::fopen(path_.c_str(), "wb");
    }
    ~PartFile() {
        close();
        if (!committed_) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const DownloadTask& task() const { return task_; }

    // Worker thread.
    bool write(const char* data, std::size_t size, std::size_t cap) {
        // A chunk that would pass the cap is refused whole: with a cap of 100 and 90 bytes
        // received, 20 more write nothing.
        if (received_ + size > cap) {
            overCap_ = true;
            return false;
        }
        received_ += size;
        if (std::fwrite(data, 1, size, file_) != size) {
            writeFailed_ = true;
            return false;
        }
        return true;
    }
    bool close() {
        // A repeated call does nothing, so the destructor can follow an explicit close.
        if (file_ == nullptr) {
            return true;
        }
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        // Closing flushes buffered data, so a full disk may show only now; it has to count as a
        // failed write.
        writeFailed_ = writeFailed_ || !ok;
        return ok;
    }
    bool overCap() const { return overCap_; }
    bool writeFailed() const { return writeFailed_; }

    // Main thread.
    bool commit(std::string& error) {
        std::error_code ec;
        std::filesystem::rename(path_, task_.destination, ec);
        if (ec) {
            error = "cannot move the file into place: " + ec.message();
            return false;
        }
        committed_ = true;
        return true;
    }
    // Main thread, once the transfer has ended: the worker may still hold
    // this file when the error is delivered, and its destructor would remove
    // the temporary only after the callback had looked.
    void discard() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

private:
    DownloadTask task_;
    std::string path_;
    std::FILE* file_ = nullptr;
    std::size_t received_ = 0;
    bool overCap_ = false;
    bool writeFailed_ = false;
    bool committed_ = false;
};

// Workers hold the state weakly, so callbacks and what they capture are
// destroyed with the downloader, on the engine thread.
using WeakState = std::weak_ptr<Downloader::State>;

// Queued rather than called directly, so onError does not run inside start().
void postError(WeakState weak, DownloadTask task, DownloadError error) {
    MainThreadQueue::instance().post([weak = std::move(weak), task = std::move(task), error = std::move(error)] {
        auto state = weak.lock();
        if (state && !state->cancelled->load() && state->onError) {
            state->onError(task, error);
        }
    });
}

}  // namespace

int Downloader::removeStaleParts(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened yields no entries, and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const pid_t writer = writerOf(entry.path().filename().string());
        std::error_code fileEc;
        // This process counts as alive, so its own downloads in progress are left alone.
        if (writer > 0 && !isAlive(writer) && entry.is_regular_file(fileEc) &&
            std::filesystem::remove(entry.path(), fileEc)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log::info(kTag, "removed " + std::to_string(removed) + " unfinished download(s) from " + folder);
    }
    return removed;
}

Downloader::Downloader() : state_(std::make_shared<State>()) {
    state_->settings.requestTimeout = std::chrono::seconds(60);
}

// The flag is shared on its own, so transfers can still read it after the state is gone, and
// completions already queued drop out.
Downloader::~Downloader() { state_->cancelled->store(true); }

const HttpSettings& Downloader::settings() const { return state_->settings; }

void Downloader::setSettings(const HttpSettings& settings) { state_->settings = settings; }

void Downloader::setOnSuccess(SuccessCallback callback) { state_->onSuccess = std::move(callback); }

void Downloader::setOnError(ErrorCallback callback) { state_->onError = std::move(callback); }

bool Downloader::start(const std::string& url, const std::string& destination, const std::string& identifier) {
    DownloadTask task{url, destination, identifier};
    // False means that no transfer began, but the failure also reaches onError later.
    if (!isWebUrl(url)) {
        log::warning(kTag, "not downloaded (only http and https links are): " + url);
        postError(state_, std::move(task), DownloadError{0, "not an http or https link"});
        return false;
    }
    auto part = std::make_shared<PartFile>(task, temporaryPathFor(destination));
    if (!part->isOpen()) {
        log::warning(kTag, "cannot write beside " + destination);
        postError(state_, std::move(task), DownloadError{0, "cannot create a file beside the destination"});
        return false;
    }

    // Copied now, so the sink does not read settings that setSettings() may be changing on another
    // thread.
    const std::size_t cap = state_->settings.maxBodySize;
    auto sink = [part, cap](const char* data, std::size_t size) { return part->write(data, size, cap); };
    auto done = [weak = WeakState(state_), part, cap](HttpTransfer transfer) {
        // Closed before the checks below, because closing can itself set the write failure.
        part->close();
        DownloadError error{transfer.code, {}};
        // The local causes come first: a chunk refused by the sink can also leave the transfer
        // incomplete, and its general error would hide the reason.
        if (part->overCap()) {
            error.message = "the file is larger than " + std::to_string(cap) + " bytes";
        } else if (part->writeFailed()) {
            error.message = "cannot write the file";
        } else if (!transfer.completed) {
            // Code 0 marks a failure without a complete answer, even if a status had already
            // arrived.
            error.code = 0;
            error.message = transfer.error;
        } else if (transfer.code < 200 || transfer.code >= 300) {
            error.message = "the server answered " + std::to_string(transfer.code);
        }
        // Moving into place happens on the engine thread, so a downloader
        // destroyed before this runs leaves no file behind.
        MainThreadQueue::instance().post([weak, part, error = std::move(error)]() mutable {
            auto state = weak.lock();
            if (!state || state->cancelled->load()) {
                return;
            }
            // An empty message means success so far. A failed commit() fills it in, which turns
            // the task into an error for the steps below.
            if (error.message.empty() && !part->commit(error.message)) {
                log::warning(kTag, error.message);
            }
            if (!error.message.empty()) {
                part->discard();
            }
            if (error.message.empty()) {
                if (state->onSuccess) {
                    state->onSuccess(part->task());
                }
            } else if (state->onError) {
                state->onError(part->task(), error);
            }
        });
    };
    HttpClient::instance().backend()->fetch(url, state_->settings, std::move(sink), std::move(done), state_->cancelled);
    return true;
}

}  // namespace engine
