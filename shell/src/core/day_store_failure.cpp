/*
 * Turns a failed SQLite step into the page's failure text: a fixed prefix followed by one fixed
 * cause when the result code or errno fits a known case, otherwise by SQLite's own message set
 * between two fixed texts.
 */
#include "core/day_store_failure.h"

#include <sqlite3.h>

#include <cerrno>

#include "core/contract.h"
#include "core/shell_texts.h"

namespace zembrola::days {
namespace {

const char* causeOf(const SqliteError& e, bool folderWritable) {
  // The low byte of an extended result code is its primary code, so SQLITE_IOERR_WRITE (778) gives
  // SQLITE_IOERR (10).
  const int primary = e.code & 0xff;
  if (primary == SQLITE_FULL || e.systemErrno == ENOSPC || e.systemErrno == EDQUOT) return texts::kDayStoreDiskFull;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return texts::kDayStoreBusy;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return texts::kDayStoreDamaged;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || e.systemErrno == EROFS) return texts::kDayStoreNotWritable;
  // A file that cannot be opened (or its -wal/-shm made) in a folder we may not write to.
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && !folderWritable) return texts::kDayStoreNotWritable;
  // A writable folder whose file still cannot be opened for lack of permission also reads as not
  // writable.
  if (primary == SQLITE_CANTOPEN && (e.systemErrno == EACCES || e.systemErrno == EPERM)) return texts::kDayStoreNotWritable;
  return nullptr;
}

}  // namespace

std::string failureText(const char* cause) { return contractDayStoreFailure("prefix") + cause; }

std::string failureText(const SqliteError& error, bool folderWritable) {
  if (const char* cause = causeOf(error, folderWritable)) return failureText(cause);
  // No known cause applies, so SQLite's message is shown between the two fixed texts.
  return failureText(texts::kDayStoreFailedBefore) + error.message + texts::kDayStoreFailedAfter;
}

}  // namespace zembrola::days
