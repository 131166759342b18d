#include "core/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "core/json_reader.h"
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

// Writing through a symbolic link replaces the file it points to, as an ordinary write would, and
// a link to a file that does not exist yet creates that file. A loop of links is left to fail
// like an ordinary open.
std::string resolveLink(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info{};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target)) return current;
    std::string next(target, static_cast<std::size_t>(n));
    if (next[0] != '/') next = splitPath(current).first + "/" + next;
    current = std::move(next);
  }
  return current;
}

constexpr std::string_view kTempPrefix = ".zembrola-tmp-";
constexpr std::size_t kTempRandomLength = 6;  // mkostemp's XXXXXX

std::mutex g_journalMutex;
std::string g_journal;

bool isOurTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomLength || name.substr(0, kTempPrefix.size()) != kTempPrefix)
    return false;
  return std::all_of(name.begin() + kTempPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// One line per temporary file: its absolute path as a JSON string (any byte of a name survives).
void noteInJournal(const std::string& tempPath) {
  std::lock_guard lock(g_journalMutex);
  if (g_journal.empty()) return;
  std::string absolute = tempPath;
  if (absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return;
    absolute = std::string(cwd) + "/" + absolute;
  }
  const std::string line = Json(absolute).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  const int fd = open(g_journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!write(fd, line.data(), line.size());
  close(fd);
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
  noteInJournal(temp.path);
  errorCode = 0;
  return temp;
}

void setTempFileJournal(std::string journalPath) {
  std::lock_guard lock(g_journalMutex);
  g_journal = std::move(journalPath);
}

void sweepTempFiles(const std::string& journalPath) {
  std::ifstream in(journalPath);
  std::string line;
  while (std::getline(in, line)) {
    auto entry = readJson(line);
    if (!entry || !entry->is_string()) continue;
    const std::string path = entry->get<std::string>();
    struct stat info{};
    if (path.empty() || path[0] != '/' || !isOurTempName(splitPath(path).second)) continue;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
  unlink(journalPath.c_str());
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
