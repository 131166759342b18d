#pragma once
// Serving the embedded page: the lookup of a request path in the asset table, with its fallbacks,
// decompression and content type.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/asset_table.h"

namespace zembrola {

struct AssetResponse {
  std::string key;          // the table entry that answered ("/index.html")
  std::string body;         // decompressed bytes
  std::string contentType;  // "text/javascript", ...
};

// The key of a request path: "/" + its parts ('/' or '\' separated; empty and "." parts dropped).
std::string assetKey(std::string_view path);

// Looks a request path up: the path itself, then path + ".html", path + "/index.html", then
// "index.html". Nothing when none exists (or every candidate fails to decompress).
std::optional<AssetResponse> lookupAsset(std::span<const AssetEntry> table, std::string_view requestPath);

// The same lookup over another source: `read` answers the bytes stored under a key, or nothing.
using AssetReader = std::function<std::optional<std::string>(const std::string& key)>;
std::optional<AssetResponse> lookupAsset(const AssetReader& read, std::string_view requestPath);

// The content type of served bytes: the format their leading bytes reveal, else by extension.
std::string contentTypeFor(std::string_view path, std::string_view bytes);

// Decompresses a whole brotli stream; nothing when it is corrupt or truncated.
std::optional<std::string> brotliDecompress(const unsigned char* data, std::size_t size);

}  // namespace zembrola
