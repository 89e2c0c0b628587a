#pragma once
// Opens web links outside the app (a browser or the store). Only http and
// https links with a host are passed on; anything else is refused with a warning.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RecordingUrlOpener;

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    virtual bool open(const std::string& url) = 0;
};

class UrlOpener {
public:
    static UrlOpener& instance();

    // True when the link was handed to the back-end and it accepted it.
    bool open(std::string_view url);

    // The desktop default: xdg-open, started without a shell.
    void useSystem();
    RecordingUrlOpener& useRecording();
    void useBackend(std::unique_ptr<UrlOpenerBackend> backend);

private:
    UrlOpener();
    std::unique_ptr<UrlOpenerBackend> backend_;
};

}  // namespace engine
