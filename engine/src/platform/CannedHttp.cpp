/*
 * Answers HTTP requests from a table of prepared replies and logs each requested address, without
 * using a network. One mutex guards both, and fetch() calls sink and done on the caller's thread
 * before it returns.
 */
#include "engine/platform/CannedHttp.h"

namespace engine {

void CannedHttp::answer(const std::string& url, long code, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[url] = Answer{code, std::move(body)};
}

void CannedHttp::forget(const std::string& url) {
    std::lock_guard lock(mutex_);
    answers_.erase(url);
}

std::vector<std::string> CannedHttp::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void CannedHttp::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void CannedHttp::fetch(const std::string& url, const HttpSettings&, Sink sink, Done done, CancelFlag cancel) {
    Answer answer;
    bool found = false;
    {
        // The answer is copied out so that the lock is free before the callbacks run; they may
        // call back into this object.
        std::lock_guard lock(mutex_);
        requests_.push_back(url);
        if (auto it = answers_.find(url); it != answers_.end()) {
            answer = it->second;
            found = true;
        }
    }
    HttpTransfer transfer;
    if (cancel && cancel->load()) {
        transfer.error = "cancelled";
    } else if (!found || answer.code == 0) {
        transfer.error = "no canned answer for " + url;
    } else {
        transfer.code = answer.code;
        // An empty body completes without a call to sink. If sink refuses the data, the code stays
        // set but the transfer counts as incomplete.
        transfer.completed = answer.body.empty() || sink(answer.body.data(), answer.body.size());
        if (!transfer.completed) {
            transfer.error = "refused by the receiver";
        }
    }
    done(std::move(transfer));
}

}  // namespace engine
