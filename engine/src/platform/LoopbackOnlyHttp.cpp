/*
 * Wraps another HTTP backend and lets through only links to this machine: localhost, [::1] or a
 * 127.x.x.x address. Other links get a failed transfer through done at once, and the inner backend
 * never sees them. The check reads the text of the link and looks up no names.
 */
#include "engine/platform/LoopbackOnlyHttp.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool LoopbackOnlyHttp::isLoopbackUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    std::string authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) {
        return false;  // no user info: it only hides where a link goes
    }
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        // The brackets stay, as the colons inside are not a port. Without a closing one, npos + 1
        // wraps to 0 and the empty host is refused.
        host = authority.substr(0, authority.find(']') + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // 127.a.b.c with four numeric parts.
    if (host.rfind("127.", 0) != 0) {
        return false;
    }
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return dots == 3;
}

void LoopbackOnlyHttp::fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done,
                             CancelFlag cancel) {
    if (!isLoopbackUrl(url)) {
        done(HttpTransfer{0, false, "not on this machine: refused"});
        return;
    }
    HttpSettings local = settings;
    // A redirect would be followed inside the inner backend, where its target is not checked
    // against this rule.
    local.maxRedirects = 0;
    inner_->fetch(url, local, std::move(sink), std::move(done), std::move(cancel));
}

}  // namespace engine
