// The program's first instructions. Loading the shell's libraries (the web engine's among them)
// takes tens of milliseconds before any of its code runs, and a quit signal in that time would end
// the process by its default action. This small static program holds those signals back at once
// and then runs the shell, embedded in it, from memory in this same process: the shell finds the
// held signals waiting when its handlers are in place, and ends as a signal at any other moment
// ends it.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/launch.h"

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

extern "C" const unsigned char zembrola_embedded_start[];
extern "C" const unsigned char zembrola_embedded_end[];

namespace {

int fail(const char* why) {
  std::fprintf(stderr, "%s%s\n", zembrola::launch::kStartFailed, why);
  return 1;
}

}  // namespace

int main(int, char** argv) {
  sigset_t quit;
  sigemptyset(&quit);
  for (int signal : zembrola::launch::kQuitSignals) sigaddset(&quit, signal);
  sigprocmask(SIG_BLOCK, &quit, nullptr);

  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    self[length] = '\0';
    setenv(zembrola::launch::kLaunchedFromVariable, self, 1);
  }

  // Kernels that tell executable memory files apart want MFD_EXEC; older ones refuse the flag.
  int fd = memfd_create("zembrola", MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = memfd_create("zembrola", MFD_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  const unsigned char* at = zembrola_embedded_start;
  while (at < zembrola_embedded_end) {
    const ssize_t written = write(fd, at, static_cast<std::size_t>(zembrola_embedded_end - at));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(std::strerror(errno));
    at += written;
  }
  fexecve(fd, argv, environ);
  return fail(std::strerror(errno));
}
