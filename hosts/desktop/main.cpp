// dovetide: the game in a desktop window, or headless running a script.

#include <cstdio>
#include <string>
#include <vector>

#include "monkey/MonkeyMain.h"
#include "program/HeadlessMain.h"
#include "runner/CommandLine.h"
#include "window/WindowLoop.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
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
