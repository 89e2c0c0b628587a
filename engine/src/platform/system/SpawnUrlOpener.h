#pragma once
// Hands links to xdg-open through posix_spawnp: an argument vector, no shell.

#include <sys/types.h>

#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class SpawnUrlOpener final : public UrlOpenerBackend {
public:
    ~SpawnUrlOpener() override;
    bool open(const std::string& url) override;

private:
    // Collects children that have ended, without waiting for the others.
    void reap();
    std::vector<pid_t> children_;
};

}  // namespace engine
