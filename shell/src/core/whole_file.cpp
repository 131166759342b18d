#include "core/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>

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
// A line is under 4.2 KiB (a path of PATH_MAX bytes, escaped), so this holds thousands of writes.
constexpr std::size_t kJournalMaxBytes = 16u << 20;

std::mutex g_journalMutex;
std::string g_journal;

bool isOurTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomLength || name.substr(0, kTempPrefix.size()) != kTempPrefix)
    return false;
  return std::all_of(name.begin() + kTempPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// One line per temporary file: its absolute path (a JSON string keeps any byte of a name) with the
// device and inode it was made with, so the sweep removes that file and no other.
void noteInJournal(const TempFile& temp) {
  std::lock_guard lock(g_journalMutex);
  if (g_journal.empty()) return;
  struct stat made{};
  if (fstat(temp.fd, &made) != 0) return;
  std::string absolute = temp.path;
  if (absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return;
    absolute = std::string(cwd) + "/" + absolute;
  }
  const Json entry = {{"path", absolute}, {"dev", static_cast<std::uint64_t>(made.st_dev)},
                      {"ino", static_cast<std::uint64_t>(made.st_ino)}};
  const std::string line = entry.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  // Never through a link, and never waiting on a pipe put in the journal's place.
  const int fd = open(g_journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return;
  struct stat journal{};
  if (fstat(fd, &journal) == 0 && S_ISREG(journal.st_mode)) (void)!write(fd, line.data(), line.size());
  close(fd);
}

// The journal's text, read only from a regular file (a pipe would block the start, a device
// never end) and only up to a size no honest journal reaches; nothing when it cannot be read.
std::string readJournal(const std::string& path) {
  struct stat seen{};
  if (lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  struct stat opened{};
  std::string text;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino) {
    char buffer[65536];
    while (text.size() < kJournalMaxBytes) {
      const ssize_t n = read(fd, buffer, std::min(sizeof buffer, kJournalMaxBytes - text.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return text;
}

struct JournalEntry {
  std::string folder;
  std::string name;
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
};

// An entry as the shell writes it: an absolute path without NUL whose name is one of ours, with
// the device and inode of the file it was made as. Anything else is refused.
std::optional<JournalEntry> readEntry(std::string_view line) {
  auto read = readJson(line);
  if (!read || !read->is_object()) return std::nullopt;
  const auto path = read->find("path");
  const auto dev = read->find("dev");
  const auto ino = read->find("ino");
  if (path == read->end() || !path->is_string() || dev == read->end() || !dev->is_number_unsigned() ||
      ino == read->end() || !ino->is_number_unsigned())
    return std::nullopt;
  const std::string text = path->get<std::string>();
  if (text.empty() || text[0] != '/' || text.find('\0') != std::string::npos) return std::nullopt;
  auto [folder, name] = splitPath(text);
  if (!isOurTempName(name)) return std::nullopt;
  return JournalEntry{std::move(folder), std::move(name), dev->get<std::uint64_t>(), ino->get<std::uint64_t>()};
}

// Removes the entry's file when it is still the regular file that was made: looked at and removed
// through its folder, so the name cannot be turned into another file in between.
void removeIfStillOurs(const JournalEntry& entry) {
  const int folder = open(entry.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  struct stat info{};
  if (fstatat(folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uint64_t>(info.st_dev) == entry.dev && static_cast<std::uint64_t>(info.st_ino) == entry.ino)
    unlinkat(folder, entry.name.c_str(), 0);
  close(folder);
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
  noteInJournal(temp);
  errorCode = 0;
  return temp;
}

void setTempFileJournal(std::string journalPath) {
  std::lock_guard lock(g_journalMutex);
  g_journal = std::move(journalPath);
}

void sweepTempFiles(const std::string& journalPath) {
  const std::string text = readJournal(journalPath);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (auto entry = readEntry(std::string_view(text).substr(start, end - start))) removeIfStillOurs(*entry);
    start = end + 1;
  }
  // Whatever stands in the journal's place goes too, so the next note makes a regular file.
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
