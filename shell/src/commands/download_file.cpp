/*
 * Fetches a URL with one request and writes the whole body over the file at the path. A fetch
 * failure gets one of two prefixes depending on whether it happened while reading the body, and a
 * write failure gets the write-file prefix.
 */
#include "commands/download_file.h"

#include "commands/write_file.h"
#include "core/whole_file.h"

namespace zembrola::commands {

CommandResult downloadFile(http::Client& client, const std::string& url, const std::string& path) {
  http::Response response;
  if (auto error = http::fetch(client, http::Request{url, {}}, response)) {
    const bool afterHead = error->kind == http::ErrorKind::Body;
    return CommandResult::failure((afterHead ? kReadResponsePrefix : kDownloadPrefix) + error->text);
  }
  if (auto written = replaceFileWhole(path, response.body); !written)
    return CommandResult::failure(kWriteFilePrefix + written.error());
  return CommandResult::success(nullptr);
}

}  // namespace zembrola::commands
