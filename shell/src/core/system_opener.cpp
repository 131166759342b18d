#include "core/system_opener.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/child_process.h"
#include "core/oserror.h"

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

}  // namespace

std::optional<std::string> XdgOpener::open(const std::string& target) {
  if (target.find('\0') != std::string::npos) return osErrorText(EINVAL);
  // xdg-open reads a leading "-" as an option; "./" keeps the same relative path.
  std::string argument = target.rfind('-', 0) == 0 ? "./" + target : target;
  auto started = startChild({{program_, argument}, {}, !passOutput_});
  if (!started) return started.error();
  const pid_t pid = started.value();

  const auto deadline = std::chrono::steady_clock::now() + wait_;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return osErrorText(errorForExitCode(WEXITSTATUS(status)));
      if (WIFSIGNALED(status)) return osErrorText(EIO);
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
