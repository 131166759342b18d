#pragma once
// download_file: one GET, the whole body into memory, then the file replaced whole.
#include <string>

#include "core/command.h"
#include "core/http.h"

namespace zembrola::commands {

inline constexpr const char* kDownloadPrefix = "下载错误: ";
inline constexpr const char* kReadResponsePrefix = "读取响应错误: ";

// The status is not looked at: an error page is written like any other body.
[[nodiscard]] CommandResult downloadFile(http::Client& client, const std::string& url, const std::string& path);

}  // namespace zembrola::commands
