// The launcher: the quit signals are held back before the program it carries runs, the program gets
// its arguments and names the launcher's file as its own, and its exit code is the process's.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/launch.h"
#include "core/updater_install.h"

namespace zembrola {
namespace {

// code stays -1 when popen fails or the probe does not exit normally.
struct ProbeRun {
  std::vector<std::string> lines;
  int code = -1;
};

ProbeRun runProbe(const std::vector<std::string>& args) {
  std::string command = ZEMBROLA_LAUNCHED_PROBE;
  // Single quotes keep each argument whole for the shell, so "two words" reaches the probe as one
  // argument.
  for (const auto& arg : args) command += " '" + arg + "'";
  ProbeRun run;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return run;
  char buffer[512];
  std::string text;
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  // pclose returns the wait status, which WIFEXITED and WEXITSTATUS turn into the exit code.
  const int status = ::pclose(out);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

TEST(Launcher, HoldsTheQuitSignalsBackAndHandsOverArgumentsItsFileAndExitCode) {
  const ProbeRun run = runProbe({"one", "two words"});
  ASSERT_EQ(run.lines.size(), 3u);
  // The first line is a hex signal mask in which signal n sits at bit n - 1; for example, signal 2
  // is tested against 0x2.
  const unsigned long long held = std::stoull(run.lines[0], nullptr, 16);
  for (int signal : launch::kQuitSignals) EXPECT_TRUE(held & (1ull << (signal - 1))) << "signal " << signal;
  char real[PATH_MAX];
  ASSERT_NE(::realpath(ZEMBROLA_LAUNCHED_PROBE, real), nullptr);
  EXPECT_EQ(run.lines[1], real);
  // The second line is the probe's resolved path, and the third is its arguments joined by spaces.
  EXPECT_EQ(run.lines[2], "one two words");
  EXPECT_EQ(run.code, 7);
}

// takeLaunchedFrom reads the path from the variable and then removes it from the environment, so
// child processes do not see it. The process name is read with PR_GET_NAME into a 16-byte buffer
// plus a terminating NUL.
TEST(Launcher, ItsFileIsTheRunningExecutableAndNoChildInheritsTheNote) {
  ::setenv(launch::kLaunchedFromVariable, "/opt/zembrola/bin/zembrola", 1);
  updater::takeLaunchedFrom();
  EXPECT_EQ(updater::runningExecutable(), "/opt/zembrola/bin/zembrola");
  EXPECT_EQ(std::getenv(launch::kLaunchedFromVariable), nullptr);
  char name[17] = {};
  ::prctl(PR_GET_NAME, name);
  EXPECT_STREQ(name, "zembrola");
}

}  // namespace
}  // namespace zembrola
