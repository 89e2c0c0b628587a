#pragma once
// Downloads files from web links. The file appears at its destination only
// once its whole body arrived with a 2xx status; until then it is a temporary
// file beside it, removed on any failure. Callbacks run on the engine thread.
// Destroying the downloader abandons its tasks: no callback runs afterwards
// and no file of theirs appears.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HttpBackend.h"

namespace engine {

struct DownloadTask {
    std::string url;
    std::string destination;
    std::string identifier;
};

struct DownloadError {
    long code = 0;  // the server's status, 0 when there was none
    std::string message;
};

class Downloader {
public:
    using SuccessCallback = std::function<void(const DownloadTask&)>;
    using ErrorCallback = std::function<void(const DownloadTask&, const DownloadError&)>;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Defaults: connect 5 s, whole task 60 s, 8 MiB.
    const HttpSettings& settings() const;
    void setSettings(const HttpSettings& settings);
    void setOnSuccess(SuccessCallback callback);
    void setOnError(ErrorCallback callback);

    // Engine thread. Every task ends in exactly one callback unless the
    // downloader goes first; false when the task was refused at once (its
    // error callback still follows).
    bool start(const std::string& url, const std::string& destination, const std::string& identifier = {});

    // Removes from `folder` the temporary files of downloads whose process
    // is gone (killed mid-way, they stay for good otherwise); those of this
    // and other running processes stay. Returns how many went.
    static int removeStaleParts(const std::string& folder);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
