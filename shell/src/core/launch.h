#pragma once
// What the launcher and the program it starts agree on. The launcher holds the quit signals back
// before the program, with its large libraries, is loaded, and runs it from memory in the same
// process; it names the file it was itself started from, since the running program's
// /proc/self/exe is then the memory copy.
#include <csignal>

namespace zembrola::launch {

// A shutdown, a logout, Ctrl+C, a closed terminal.
inline constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The launcher's own file, for the program to replace and restart on an update.
inline constexpr const char* kLaunchedFromVariable = "ZEMBROLA_LAUNCHED_FROM";

inline constexpr const char* kStartFailed = "zembrola: the program could not be started: ";  // + why

}  // namespace zembrola::launch
