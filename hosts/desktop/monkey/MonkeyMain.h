#pragma once
// `dovetide --headless --monkey SEED --events N`: the game on the manual
// clock under seeded random input. Exit 0 when the session ran to its end.

#include <string>
#include <vector>

#include "monkey/MonkeyOptions.h"

namespace host {

int runMonkey(const MonkeyOptions& options);
// Parses the arguments (see isMonkeyCommandLine) and runs the session.
int monkeyMain(const std::vector<std::string>& args, const std::string& defaultAssets);

}  // namespace host
