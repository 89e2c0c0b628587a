/*
 * Starts xdg-open as a child process for a link and keeps its pid. Ended children are collected at
 * the next open and on destruction, so they do not pile up as zombies.
 */
#include "platform/system/SpawnUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

// Children still running are not waited for.
SpawnUrlOpener::~SpawnUrlOpener() { reap(); }

bool SpawnUrlOpener::open(const std::string& url) {
    reap();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. Success means the program started,
    // not that the link opened.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        log::warning("UrlOpener", "cannot start xdg-open: " + std::string(std::strerror(result)));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SpawnUrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A running child gives 0 and stays listed; ECHILD means there is nothing left to wait
        // for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace engine
