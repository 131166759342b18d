/*
 * Writes the contents over the file at the path. Contents that pass strict base64 decoding are
 * written as the decoded bytes; any other text is written as it stands.
 */
#include "commands/write_file.h"

#include "core/base64.h"
#include "core/whole_file.h"

namespace zembrola::commands {

CommandResult writeFile(const std::string& path, const std::string& contents) {
  const auto decoded = base64::decodeStrict(contents);
  const std::string& bytes = decoded ? *decoded : contents;
  if (auto written = replaceFileWhole(path, bytes); !written) return CommandResult::failure(kWriteFilePrefix + written.error());
  return CommandResult::success(nullptr);
}

}  // namespace zembrola::commands
