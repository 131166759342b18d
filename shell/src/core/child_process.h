#pragma once
// Programs the shell starts: from an argument vector (never through a shell), with default signal
// handling, and with no descriptor of ours but standard input, output and error. A started program
// (a browser the opener launches, the program after an update) may outlive us; it must not hold
// our sockets, shared memory or the files of our data folder.
#include <sys/types.h>

#include <string>
#include <vector>

#include "core/outcome.h"

namespace zembrola {

struct ChildStart {
  std::vector<std::string> argv;       // argv[0] is the program, looked up on PATH when it has no "/"
  std::vector<std::string> extraEnv;   // "NAME=value" entries put before this process's environment
  bool silenced = false;               // standard output and error go to /dev/null
};

// The started program's process id, or the OS error text of the failure to start it.
[[nodiscard]] Outcome<pid_t> startChild(const ChildStart& start);

}  // namespace zembrola
