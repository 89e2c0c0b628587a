/*
 * Hands http and https links to a swappable backend and refuses other links with a warning before
 * the backend sees them. SpawnUrlOpener is the default, and a null backend brings it back.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/base/Log.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/WebUrl.h"
#include "platform/system/SpawnUrlOpener.h"

namespace engine {

UrlOpener& UrlOpener::instance() {
    static UrlOpener opener;
    return opener;
}

UrlOpener::UrlOpener() : backend_(std::make_unique<SpawnUrlOpener>()) {}

bool UrlOpener::open(std::string_view url) {
    if (!isWebUrl(url)) {
        log::warning("UrlOpener", "refused to open a link that is not http or https: \"" + std::string(url) + "\"");
        return false;
    }
    return backend_->open(std::string(url));
}

void UrlOpener::useSystem() { backend_ = std::make_unique<SpawnUrlOpener>(); }

RecordingUrlOpener& UrlOpener::useRecording() {
    auto recorder = std::make_unique<RecordingUrlOpener>();
    // Taken before the move empties recorder. The object belongs to backend_, so the reference
    // dies with the next switch.
    RecordingUrlOpener& ref = *recorder;
    backend_ = std::move(recorder);
    return ref;
}

void UrlOpener::useBackend(std::unique_ptr<UrlOpenerBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SpawnUrlOpener>();
}

}  // namespace engine
