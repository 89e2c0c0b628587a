/*
 * Fetches web links through a swappable backend and hands each response to its callback by way of
 * MainThreadQueue. get files the callback in pending_ under a new id; the backend then fills a
 * shared Collected through the sink, and done posts the response to the queue, where deliver runs
 * the callback. pending_ has no lock, so get, cancel and the backend switches belong on the thread
 * that runs the queue.
 */
#include "engine/platform/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/LoopbackOnlyHttp.h"
#include "engine/platform/WebUrl.h"
#include "platform/curl/CurlHttpBackend.h"

namespace engine {
namespace {

// Shared by the worker that fills it and the callback that hands it over.
struct Collected {
    HttpResponse response;
    std::size_t cap = 0;
    bool overCap = false;
};

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The queue must outlive this object: workers post to it until joined.
    MainThreadQueue::instance();
    backend_ = std::make_shared<CurlHttpBackend>();
}

HttpClient::~HttpClient() { shutdown(); }

HttpRequestId HttpClient::get(const std::string& url, Callback callback) {
    const HttpRequestId id = nextId_++;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    pending_.emplace(id, Pending{std::move(callback), cancel});

    if (!isWebUrl(url)) {
        log::warning("Http", "not fetched (only http and https links are): " + url);
        HttpResponse response;
        response.url = url;
        response.error = "not an http or https link";
        // The refusal takes the same route as a fetched response, so callers handle both alike.
        MainThreadQueue::instance().post([this, id, response] { deliver(id, response); });
        return id;
    }

    auto collected = std::make_shared<Collected>();
    collected->response.url = url;
    // Copied, so that a later change of settings does not affect a request already under way.
    collected->cap = settings_.maxBodySize;
    auto sink = [collected](const char* data, std::size_t size) {
        auto& body = collected->response.body;
        // Checked before appending, so the body never grows past the cap. With a cap of 10 and 8
        // bytes held, a chunk of 2 fits and a chunk of 3 is refused.
        if (body.size() + size > collected->cap) {
            collected->overCap = true;
            return false;
        }
        body.insert(body.end(), data, data + size);
        return true;
    };
    auto done = [this, id, collected](HttpTransfer transfer) {
        HttpResponse& response = collected->response;
        response.code = transfer.code;
        // Must be tested before completed: a refusing sink also makes the transfer fail, and the
        // plain transfer error would hide the real cause.
        if (collected->overCap) {
            response.body.clear();
            response.error = "the body is larger than " + std::to_string(collected->cap) + " bytes";
        } else if (!transfer.completed) {
            response.code = 0;  // a timeout or a broken connection is no answer at all
            response.body.clear();
            response.error = transfer.error;
        } else {
            response.succeeded = response.code >= 200 && response.code < 300;
        }
        MainThreadQueue::instance().post([this, id, r = std::move(response)] { deliver(id, r); });
    };
    backend_->fetch(url, settings_, std::move(sink), std::move(done), cancel);
    return id;
}

void HttpClient::deliver(HttpRequestId id, const HttpResponse& response) {
    auto it = pending_.find(id);
    // A missing entry means the request was cancelled or dropped by shutdown after its response
    // had been queued.
    if (it == pending_.end() || it->second.cancel->load()) {
        return;
    }
    Callback callback = std::move(it->second.callback);
    // Erased before the callback runs, so the callback may start or cancel requests without
    // upsetting this iterator.
    pending_.erase(it);
    if (callback) {
        callback(response);
    }
}

void HttpClient::cancel(HttpRequestId id) {
    auto it = pending_.find(id);
    if (it != pending_.end()) {
        // The flag tells the backend to stop; erasing the entry makes a response already in the
        // queue go nowhere.
        it->second.cancel->store(true);
        pending_.erase(it);
    }
}

// The old backend is shut down before it is replaced, and its pending callbacks are never run.
// Settings return to their defaults, so custom ones must be set after the switch.
void HttpClient::useBackend(std::shared_ptr<HttpBackend> backend) {
    shutdown();
    settings_ = HttpSettings{};
    canned_.reset();
    backend_ = backend ? std::move(backend) : std::make_shared<CurlHttpBackend>();
}

void HttpClient::useCurl() { useBackend(std::make_shared<CurlHttpBackend>()); }

void HttpClient::useCurlLoopbackOnly() {
    useBackend(std::make_shared<LoopbackOnlyHttp>(std::make_shared<CurlHttpBackend>()));
}

CannedHttp& HttpClient::useCanned() {
    auto canned = std::make_shared<CannedHttp>();
    useBackend(canned);
    // Set after useBackend, which clears canned_. The returned reference is good until the next
    // switch.
    canned_ = std::move(canned);
    return *canned_;
}

void HttpClient::shutdown() {
    for (auto& [id, pending] : pending_) {
        pending.cancel->store(true);
    }
    pending_.clear();
    if (backend_) {
        backend_->shutdown();
    }
}

}  // namespace engine
