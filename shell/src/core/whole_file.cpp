#include "core/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>

#include "core/oserror.h"

namespace zembrola {
namespace {

mode_t currentUmask() {
  // Reading the umask through umask() would change it for every thread for a moment.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtol(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  if (slash == 0) return {"/", path.substr(1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Writing through a symbolic link replaces the file it points to, as an ordinary write would.
std::string resolveLink(const std::string& path) {
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  return path;
}

// Devices and pipes are written to, not replaced: renaming over one would put an ordinary file
// in place of the device node.
Status writeInPlace(const std::string& target, std::string_view bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Failure{osErrorText(errno)};
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      close(fd);
      return Failure{osErrorText(code)};
    }
    written += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) return Failure{osErrorText(errno)};
  return succeeded();
}

}  // namespace

Outcome<TempFile> createTempBeside(const std::string& target, int& errorCode) {
  // A short name of its own, so a target name near the length limit still gets its temporary file.
  const std::string folder = splitPath(target).first;
  TempFile temp;
  temp.path = folder + "/.zembrola-tmp-XXXXXX";
  temp.fd = mkostemp(temp.path.data(), O_CLOEXEC);
  if (temp.fd < 0) {
    errorCode = errno;
    return Failure{osErrorText(errorCode)};
  }
  errorCode = 0;
  return temp;
}

Status finishTemp(TempFile& temp, std::string_view bytes, mode_t mode) {
  auto fail = [&temp](int code) -> Status {
    close(temp.fd);
    temp.fd = -1;
    unlink(temp.path.c_str());
    return Failure{osErrorText(code)};
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(temp.fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (fchmod(temp.fd, mode) != 0) return fail(errno);
  if (fsync(temp.fd) != 0) return fail(errno);
  if (close(temp.fd) != 0) {
    temp.fd = -1;
    const int code = errno;
    unlink(temp.path.c_str());
    return Failure{osErrorText(code)};
  }
  temp.fd = -1;
  return succeeded();
}

Status commitTemp(const TempFile& temp, const std::string& target) {
  if (rename(temp.path.c_str(), target.c_str()) != 0) {
    const int code = errno;
    unlink(temp.path.c_str());
    return Failure{osErrorText(code)};
  }
  return succeeded();
}

Status replaceFileWhole(const std::string& path, std::string_view bytes) {
  if (path.find('\0') != std::string::npos) return Failure{kNulInPathText};
  if (path.empty()) return Failure{osErrorText(ENOENT)};
  const std::string target = resolveLink(path);

  mode_t mode = 0666 & ~currentUmask();
  struct stat info{};
  if (stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Failure{osErrorText(EISDIR)};
    if (!S_ISREG(info.st_mode)) return writeInPlace(target, bytes);
    // Replacing by rename would get past a read-only file; refuse as opening it would.
    if (access(target.c_str(), W_OK) != 0) return Failure{osErrorText(errno)};
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Failure{osErrorText(errno)};
  }

  int code = 0;
  auto temp = createTempBeside(target, code);
  if (!temp) return Failure{temp.error()};
  if (auto done = finishTemp(*temp, bytes, mode); !done) return done;
  return commitTemp(*temp, target);
}

}  // namespace zembrola
