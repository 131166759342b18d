#include "commands/xdg_opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/oserror.h"

extern char** environ;

namespace zembrola::commands {
namespace {

constexpr int kRefusalWaitMs = 2000;

// "scheme:" as in an address (a single letter is a drive, not a scheme, on systems that have them).
bool looksLikeAddress(const std::string& text) {
  if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i >= 2;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// xdg-open's exit codes, told as the system errors they stand for.
int errorForExitCode(int code) {
  switch (code) {
    case 1: return EINVAL;  // syntax error
    case 2: return ENOENT;  // the file does not exist
    case 3: return ENOENT;  // no tool to open it with
    default: return EIO;    // the opening itself failed
  }
}

}  // namespace

std::optional<std::string> XdgOpener::open(const std::string& target) {
  if (target.find('\0') != std::string::npos) return osErrorText(EINVAL);
  if (!looksLikeAddress(target)) {
    struct stat info{};
    if (stat(target.c_str(), &info) != 0) return osErrorText(errno);
  }
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(m_program.c_str()), const_cast<char*>(target.c_str()), nullptr};
  if (const int rc = posix_spawnp(&pid, m_program.c_str(), nullptr, nullptr, argv, environ); rc != 0)
    return osErrorText(rc);
  // xdg-open reports a refusal by its exit code, usually at once. Some handlers keep it running
  // until they close, so after a short wait it counts as opened and is reaped in the background.
  int status = 0;
  for (int waited = 0; waited < kRefusalWaitMs; waited += 10) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
      return osErrorText(WIFEXITED(status) ? errorForExitCode(WEXITSTATUS(status)) : EINTR);
    }
    if (done < 0 && errno != EINTR) return osErrorText(errno);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread([pid] {
    int ignored = 0;
    while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

std::string defaultOpenerProgram() {
#ifdef ZEMBROLA_TEST_BUILD
  if (const char* stand = std::getenv("ZEMBROLA_TEST_OPENER"); stand && *stand) return stand;
#endif
  return "xdg-open";
}

}  // namespace zembrola::commands
