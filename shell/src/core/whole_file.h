#pragma once
// Files replaced whole: the bytes go to a temporary file in the target's folder, which is then
// renamed over the target, so a reader never sees a half-written file and a failed write leaves
// the old one as it was.
#include <string>
#include <string_view>
#include <sys/types.h>

#include "core/outcome.h"

namespace zembrola {

// Creates or replaces the file at `path` (taken as given; a relative path is resolved against the
// current folder; no folder is created). An existing file keeps its permission bits, a new one gets
// 0666 less the umask; a device or pipe is written to in place. Failure texts are the OS error
// texts; a path holding a NUL byte is refused.
[[nodiscard]] Status replaceFileWhole(const std::string& path, std::string_view bytes);

// The steps, for the self-update, which needs other modes and its own texts.
struct TempFile {
  std::string path;
  int fd = -1;
};
// A new empty temporary file beside `target` (same folder), or the errno of the failure.
[[nodiscard]] Outcome<TempFile> createTempBeside(const std::string& target, int& errorCode);
// Writes every byte, then sets `mode`, flushes to disk and closes. On failure the file is removed.
[[nodiscard]] Status finishTemp(TempFile& temp, std::string_view bytes, mode_t mode);
// Renames the finished temporary file over `target`; removes it on failure.
[[nodiscard]] Status commitTemp(const TempFile& temp, const std::string& target);

// Temporary files that an interrupted write (a killed process) leaves behind are removed at the
// next start. Every temporary file is noted in this journal (a file in the program's data folder)
// when it is made; without a journal nothing is noted (tests).
void setTempFileJournal(std::string journalPath);
// Removes the temporary files the journal names that are still the files the shell made (regular
// files with the shell's temporary names and the device and inode noted when they were made), then
// removes the journal. Entries of any other form are skipped; a journal that is not a regular file
// or cannot be read names nothing. Run at start, before anything is written.
void sweepTempFiles(const std::string& journalPath);

inline constexpr const char* kNulInPathText = "file name contained an unexpected NUL byte";

}  // namespace zembrola
