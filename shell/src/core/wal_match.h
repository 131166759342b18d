#pragma once
// Whether a write-ahead log belongs to the database file beside it. SQLite keeps no mark of the
// file in its log: a log left by a crash is replayed over whatever file stands beside it, such as
// a backup copied in. The store therefore numbers its saves in the file's own header (its
// application id: each save writes the number after the one it found), so every image of the
// first page in a log carries the number of the save that wrote it. The log's committed frames
// (those SQLite would replay: salts and checksums valid) belong to the file when the file's
// number is among those images' numbers (the file has taken part of the log in) or is one less
// than the first of them (the log starts from the file as it is). A log with another page size
// than the file's is never its own. A log that writes no first page, or one beside a file not
// numbered yet (new, or kept from before saves were numbered and not saved to since: its first
// save numbers it from a random start, as a new file's are), cannot be told apart and is taken as
// the file's.
#include <cstdint>
#include <string>

namespace zembrola::days {

// The number a save stamps after `current`.
[[nodiscard]] inline std::int64_t nextSaveNumber(std::int64_t current) { return (current + 1) & 0x7fffffff; }

// True only when the log at `logFile` has committed frames that cannot be of `databaseFile`.
[[nodiscard]] bool logOfAnotherFile(const std::string& databaseFile, const std::string& logFile);

}  // namespace zembrola::days
