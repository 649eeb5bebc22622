// The headless runner: plays the game on a virtual clock at 60 frames per second with
// scripted input, and reports what happened.
#pragma once
#include "RunOptions.h"

namespace runner {

// 0 on a clean run, 1 when an error was logged, 2 on bad usage found only once the run
// began (a --level beyond the loadable levels, known when the story scene is loaded; the
// run stops before the level is entered, so no progress is stored); throws nothing.
int Run(const RunOptions& options);

}  // namespace runner
