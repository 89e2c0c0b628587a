// dovetide: the game in a desktop window, or headless running a script.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "monkey/MonkeyMain.h"
#include "program/HeadlessMain.h"
#include "runner/CommandLine.h"
#include "window/WindowLoop.h"

namespace {

int run(const std::vector<std::string>& args) {
    if (host::isMonkeyCommandLine(args)) {
        return host::monkeyMain(args, DOVETIDE_DEFAULT_ASSETS);
    }
    const host::CommandLineResult parsed = host::parseCommandLine(args, DOVETIDE_DEFAULT_ASSETS);
    if (parsed.error) {
        std::fprintf(stderr, "dovetide: %s\n%s", parsed.error->c_str(), host::usageText().c_str());
        return 1;
    }
    if (parsed.options.help) {
        std::printf("%s", host::usageText().c_str());
        return 0;
    }
    return parsed.options.headless ? host::runHeadless(parsed.options) : host::runWindow(parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
    const int code = run(std::vector<std::string>(argv + 1, argv + argc));
    // What the launch or the last script line made after the last frame
    // (or with no frame at all) is still in the pool; released here, it goes
    // with the scene it belongs to.
    engine::AutoreleasePool::instance().drain();
    return code;
}
