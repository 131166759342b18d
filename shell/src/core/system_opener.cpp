#include "core/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "core/oserror.h"

extern char** environ;

namespace zembrola {

std::optional<std::string> XdgOpener::open(const std::string& target) {
  if (target.find('\0') != std::string::npos) return osErrorText(EINVAL);
  std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return osErrorText(rc);
  // Reap the opener when it ends, without making the caller wait for it.
  std::thread([pid]() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace zembrola
