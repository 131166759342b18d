/*
 * Classifies a path with stat() alone, which follows symbolic links and never opens the file; a
 * path that cannot be looked at is told apart from a missing one.
 */
#include "core/file_kind.h"

#include <sys/stat.h>

#include <cerrno>

namespace zembrola {

FileKind fileKindAt(const std::string& path) {
  struct stat st {};
  // Only ENOENT and ENOTDIR mean missing; any other error, such as EACCES or ELOOP, gives Unseen.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unseen;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Folder;
  if (S_ISFIFO(st.st_mode)) return FileKind::Pipe;
  if (S_ISCHR(st.st_mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(st.st_mode)) return FileKind::BlockDevice;
  if (S_ISSOCK(st.st_mode)) return FileKind::Socket;
  return FileKind::Other;
}

}  // namespace zembrola
