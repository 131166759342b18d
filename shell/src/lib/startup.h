#pragma once
// Process start-up: assembles the shell, creates the context on its own thread and runs the event
// loop. Answers the process's exit code: 0 when the window closes, 101 after a fatal start-up failure.
#include "core/app_context.h"

namespace zembrola {

inline constexpr int kExitFatal = 101;

int run(const char* programPath, const BuildValues& values);

}  // namespace zembrola
