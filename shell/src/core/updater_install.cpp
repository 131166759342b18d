/*
 * Replaces the running program's executable with a downloaded package and hands over to it.
 * `replace` checks that the package is an x86-64 ELF, writes it to a temporary file beside the
 * executable with mode 0755, and commits it over the executable. Failing steps name their cause,
 * and the folder and target paths appear in permission failures. `install` calls the hand-over
 * only after a successful replace. The default hand-over starts the new executable detached and
 * ends this process with exit code 0.
 */
#include "core/updater_install.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/child_process.h"
#include "core/whole_file.h"

namespace zembrola::updater {
namespace {

// Examples: "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and "app" gives ".".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// 64 bytes is the size of an ELF64 header. Byte 4 is the class and byte 5 the data encoding.
// e_type at 16 and e_machine at 18 are read little-endian, and 62 is the x86-64 machine number.
bool isX8664Elf(std::string_view bytes) {
  if (bytes.size() < 64 || bytes.substr(0, 4) != std::string_view("\x7f" "ELF", 4)) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const bool is64 = byte(4) == 2, littleEndian = byte(5) == 1;
  const unsigned type = byte(16) | (byte(17) << 8);     // ET_EXEC or ET_DYN (position-independent)
  const unsigned machine = byte(18) | (byte(19) << 8);  // EM_X86_64
  return is64 && littleEndian && (type == 2 || type == 3) && machine == 62;
}

std::string runningExecutable() {
  char path[PATH_MAX];
  // readlink does not add a terminator, so the string is built from the returned length. An empty
  // result marks failure.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

Status startDetached(const std::string& executable, const std::vector<std::string>& extraEnv) {
  if (auto started = startChild({{executable}, extraEnv, false}); !started) return Failure{started.error()};
  return succeeded();
}

// A failure to start is ignored because the process ends either way. _exit skips stdio flushing
// and destructors, hence the explicit fflush.
void startAndExit(const std::string& newExecutable) {
  (void)startDetached(newExecutable);
  std::fflush(nullptr);
  _exit(0);
}

Status SelfReplaceInstaller::replace(std::string_view package) {
  if (!isX8664Elf(package)) return Failure{"install failed: the package is not an x86-64 ELF executable"};
  if (m_executable.empty()) return Failure{"install failed: the running executable cannot be found"};
  int code = 0;
  auto temp = createTempBeside(m_executable, code);
  if (!temp)
    return Failure{"install failed: no permission to write in the program's folder " + folderOf(m_executable) + ": " +
                   temp.error()};
  if (auto done = finishTemp(*temp, package, 0755); !done)
    return Failure{"install failed: the new executable could not be written: " + done.error()};
  if (auto done = commitTemp(*temp, m_executable); !done)
    return Failure{"install failed: no permission to replace " + m_executable + ": " + done.error()};
  return succeeded();
}

Status SelfReplaceInstaller::install(std::string_view package) {
  if (auto replaced = replace(package); !replaced) return replaced;
  m_handOver(m_executable);
  // A hand-over ends the process on its own schedule; until then this call stays unanswered.
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace zembrola::updater
