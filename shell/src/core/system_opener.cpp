#include "core/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "core/oserror.h"

extern char** environ;

namespace zembrola {

namespace {

// xdg-open's documented exit codes, as the nearest system error: the system's refusal is
// the only failure an open can report.
int errorForExitCode(int code) {
  switch (code) {
    case 1: return EINVAL;   // bad command line
    case 2: return ENOENT;   // the file does not exist
    case 3: return ENOEXEC;  // no tool to open it with
    default: return EIO;     // the action failed
  }
}

// How long a refusal is waited for. xdg-open answers at once when it cannot open the text;
// a handler that keeps running (a browser, a file manager) means the open went through.
constexpr auto kRefusalWindow = std::chrono::milliseconds(2000);

}  // namespace

std::optional<std::string> XdgOpener::open(const std::string& target) {
  if (target.find('\0') != std::string::npos) return osErrorText(EINVAL);
  std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return osErrorText(rc);

  const auto deadline = std::chrono::steady_clock::now() + kRefusalWindow;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return osErrorText(errorForExitCode(WEXITSTATUS(status)));
      return std::nullopt;
    }
    if (done < 0 && errno != EINTR) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: reap it when it ends, without holding the caller any longer.
  std::thread([pid]() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace zembrola
