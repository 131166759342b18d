#pragma once
// How a failed day-store operation reads to the page: the fixed prefix and one cause.
#include <string>

namespace zembrola::days {

// What SQLite reported for a failed step, captured before the connection moves on.
struct SqliteError {
  int code = 0;         // extended result code
  int systemErrno = 0;  // errno of the last failed system call, 0 when none
  std::string message;  // SQLite's own message
};

// `folderWritable`: whether the data folder (and the file, when it exists) may be written, which
// tells a read-only folder from other reasons a file cannot be opened.
[[nodiscard]] std::string failureText(const SqliteError& error, bool folderWritable);

// The prefix followed by one of the fixed causes.
[[nodiscard]] std::string failureText(const char* cause);

}  // namespace zembrola::days
