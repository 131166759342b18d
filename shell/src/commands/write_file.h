#pragma once
// write_file: canonical base64 is written as the bytes it encodes, any other text as its UTF-8.
#include <string>

#include "core/command.h"

namespace zembrola::commands {

inline constexpr const char* kWriteFilePrefix = "写入文件错误: ";

[[nodiscard]] CommandResult writeFile(const std::string& path, const std::string& contents);

}  // namespace zembrola::commands
