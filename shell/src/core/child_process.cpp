/*
 * Starts a program with posix_spawnp after building null-terminated argument and environment
 * arrays that point into the ChildStart strings and environ, which must stay alive until the call
 * returns.
 */
#include "core/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cerrno>

#include "core/oserror.h"

extern char** environ;

namespace zembrola {

Outcome<pid_t> startChild(const ChildStart& start) {
  // An empty vector names no program to run, so it fails as an invalid argument.
  if (start.argv.empty()) return Failure{osErrorText(EINVAL)};
  std::vector<char*> argv;
  for (const auto& word : start.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (const auto& entry : start.extraEnv) env.push_back(const_cast<char*>(entry.c_str()));
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (start.silenced) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // Many of our descriptors are not marked close-on-exec (the web engine's, the profile's files).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Signals the child would inherit as blocked or ignored are cleared: the mask is emptied and
  // every signal is set back to its default action.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself instead of setting errno, so rc goes straight to
  // the text.
  if (rc != 0) return Failure{osErrorText(rc)};
  return pid;
}

}  // namespace zembrola
