#pragma once

#include "runner/CommandLine.h"

namespace host {

// Plays the script without a window; returns the exit code.
int runHeadless(const ProgramOptions& options);

}  // namespace host
