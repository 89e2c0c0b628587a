#pragma once

#include "runner/CommandLine.h"

namespace host {

// Opens the window, launches the game and runs it until it ends or the
// window is closed; returns the exit code.
int runWindow(const ProgramOptions& options);

}  // namespace host
