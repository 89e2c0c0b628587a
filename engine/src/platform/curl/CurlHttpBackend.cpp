/*
 * Runs HTTP transfers side by side on one worker thread that drives a curl multi handle. fetch
 * queues a job under mutex_ and wakes the worker; run sets up an easy handle for each job, pumps
 * the transfers and passes each outcome to done. Cancelled, refused and shut-down jobs end in done
 * as well, so a job gets one done call, on the worker or, if it was never queued, on the caller's
 * thread. Shutdown is final: once stopping_ is set, later fetches fail at once.
 */
#include "platform/curl/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

// curl keeps pointers to the job and its errorText during a transfer, so a job must not move in
// memory; it is passed around by unique_ptr. The easy handle must be off the multi handle before
// the destructor frees it, which retire sees to.
struct CurlHttpBackend::Job {
    std::string url;
    HttpSettings settings;
    Sink sink;
    Done done;
    CancelFlag cancel;
    CURL* easy = nullptr;
    bool sinkRefused = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Job() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
    // A job without a flag cannot be cancelled.
    bool cancelled() const { return cancel && cancel->load(); }
};

namespace {

constexpr const char* kTag = "Http";
// How often a running transfer looks at its cancel flag.
constexpr int kPollMs = 20;

void initCurlOnce() {
    static std::once_flag once;
    // Global setup must come before other curl use, and call_once makes backends built at the same
    // time wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlHttpBackend::Job*>(user);
    const size_t bytes = size * count;
    if (job->cancelled() || !job->sink(data, bytes)) {
        // Set for a cancelled job as well as for a refusing sink; outcome reads the flag again to
        // tell them apart.
        job->sinkRefused = true;
        return 0;  // curl aborts with a write error
    }
    return bytes;
}

// The result depends on the handle, the URL and the two protocol limits, since without those
// limits a transfer or redirect could leave http and https. On failure the job still owns its
// handle and frees it.
bool configure(CurlHttpBackend::Job& job) {
    job.easy = curl_easy_init();
    if (job.easy == nullptr) {
        return false;
    }
    CURL* e = job.easy;
    // curl takes a timeout of 0 as "use the default", which for the whole request means no limit,
    // so anything below 1 ms is raised to 1.
    const auto ms = [](std::chrono::milliseconds d) { return static_cast<long>(std::max<long long>(1, d.count())); };
    bool ok = curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Timeouts must not rely on signals in a program with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, job.settings.maxRedirects > 0 ? 1L : 0L);
    // A negative count would mean unlimited redirects to curl, so it is clamped to 0. At 0 a
    // redirect is not followed and its 3xx code is the answer.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.settings.maxRedirects)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms(job.settings.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms(job.settings.requestTimeout));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "dovetide");
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    return ok;
}

HttpTransfer outcome(CurlHttpBackend::Job& job, CURLcode result) {
    HttpTransfer transfer;
    long code = 0;
    // Read for failed transfers too: the status may have arrived before the connection broke. It
    // stays 0 when no answer came.
    if (job.easy != nullptr && curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
        transfer.code = code;
    }
    transfer.completed = result == CURLE_OK;
    if (!transfer.completed) {
        // Checked first, as curl itself would report just a write error here.
        if (job.sinkRefused) {
            transfer.error = job.cancelled() ? "cancelled" : "refused by the receiver";
        } else {
            transfer.error = job.errorText[0] != '\0' ? job.errorText : curl_easy_strerror(result);
        }
    }
    return transfer;
}

}  // namespace

CurlHttpBackend::CurlHttpBackend() {
    initCurlOnce();
    multi_ = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    // The worker uses the multi handle until it is joined, so this must come before the cleanup.
    shutdown();
    if (multi_ != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void CurlHttpBackend::fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done,
                            CancelFlag cancel) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->settings = settings;
    job->sink = std::move(sink);
    job->done = std::move(done);
    job->cancel = std::move(cancel);
    {
        std::unique_lock lock(mutex_);
        // Checked under the same lock as the push, so a job is either refused here or seen by the
        // worker before it exits.
        if (!stopping_ && multi_ != nullptr) {
            // The thread is started by the first fetch, so an unused backend costs none.
            if (!worker_.joinable()) {
                try {
                    worker_ = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                    log::warning(kTag, "cannot start the HTTP worker thread");
                }
            }
            if (worker_.joinable()) {
                // Raised before the worker can see the job, or finish could lower the count first.
                ++inFlight_;
                incoming_.push_back(std::move(job));
                lock.unlock();
                // Both wake-ups are needed: an idle worker sleeps on wake_, a busy one in
                // curl_multi_poll.
                wake_.notify_one();
                curl_multi_wakeup(static_cast<CURLM*>(multi_));
                return;
            }
        }
    }
    HttpTransfer failed;
    failed.error = "the HTTP client is shut down";
    // Reached with job still owned here and the lock released, so done may call back into this
    // object.
    job->done(std::move(failed));
}

void CurlHttpBackend::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (multi_ != nullptr) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // A done callback runs on the worker, and a thread cannot join itself. Once joined, the worker
    // is no longer joinable, so repeated calls do no harm.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

void CurlHttpBackend::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Job>> active;

    const auto finish = [this](std::unique_ptr<Job> job, HttpTransfer transfer) {
        job->done(std::move(transfer));
        job.reset();
        // Lowered last, so a count of 0 means that the callbacks have returned and their jobs are
        // freed.
        --inFlight_;
    };
    // The handle leaves the multi handle first, because finish destroys the job and with it the
    // easy handle. The iterator is dead afterwards.
    const auto retire = [&](std::map<CURL*, std::unique_ptr<Job>>::iterator it, HttpTransfer transfer) {
        curl_multi_remove_handle(multi, it->first);
        std::unique_ptr<Job> job = std::move(it->second);
        active.erase(it);
        finish(std::move(job), std::move(transfer));
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> arrived;
        bool stop = false;
        {
            std::unique_lock lock(mutex_);
            // Sleeps without a time limit only when nothing is running; otherwise new jobs are
            // picked up between polls.
            if (active.empty()) {
                wake_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
            }
            arrived.swap(incoming_);
            // Read under the same lock as the swap, so a stop seen here comes with the last jobs
            // that were accepted.
            stop = stopping_;
        }
        for (auto& job : arrived) {
            // stop is tested first, so jobs that arrive with a shutdown fail without being set up.
            if (stop || !configure(*job) || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                HttpTransfer failed;
                failed.error = stop ? "the HTTP client is shut down" : "cannot set up the request";
                finish(std::move(job), std::move(failed));
                continue;
            }
            // Kept aside because job is moved away in the next call.
            CURL* easy = job->easy;
            active.emplace(easy, std::move(job));
        }
        if (stop) {
            while (!active.empty()) {
                HttpTransfer failed;
                failed.error = "the HTTP client is shut down";
                retire(active.begin(), std::move(failed));
            }
            return;
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = active.find(message->easy_handle);
            if (it != active.end()) {
                // Worked out before retire, since removing the handle makes the message invalid.
                HttpTransfer transfer = outcome(*it->second, message->data.result);
                retire(it, std::move(transfer));
            }
        }
        for (auto it = active.begin(); it != active.end();) {
            // Taken before retire erases the current entry; other map iterators stay valid.
            auto next = std::next(it);
            if (it->second->cancelled()) {
                HttpTransfer cancelled;
                cancelled.error = "cancelled";
                retire(it, std::move(cancelled));
            }
            it = next;
        }
        if (!active.empty()) {
            // Returns early on network activity or a wake-up. The time limit matters for cancel
            // flags, which are set without waking the worker.
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
    }
}

}  // namespace engine
