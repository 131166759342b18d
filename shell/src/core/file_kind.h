#pragma once
// What stands at a path, looked at without opening it: opening a named pipe waits for a writer,
// and reading a device or a socket never ends as a file's read does.
#include <string>

namespace zembrola {

enum class FileKind {
  Missing,
  Unseen,  // there may be something, but it cannot be looked at (no permission on the way, a link loop)
  Regular,
  Folder,
  Pipe,
  CharacterDevice,
  BlockDevice,
  Socket,
  Other,
};

// The kind of what `path` names, a symbolic link followed (as opening it would follow it).
[[nodiscard]] FileKind fileKindAt(const std::string& path);

}  // namespace zembrola
