/*
 * Serves the embedded page. A request path is decoded and normalised into table keys, and a few
 * fallbacks are tried in order. The chosen entry is brotli-decompressed, and its content type
 * comes from its leading bytes or else from its extension. The reader-based lookupAsset holds the
 * path logic; the table-based overload only supplies a reader that finds and decompresses an
 * entry.
 */
#include "core/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <vector>

#include "core/percent.h"

namespace zembrola {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool startsWith(std::string_view bytes, std::string_view magic, size_t offset = 0) {
  return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

// Formats recognised by their leading bytes (binary formats only).
std::optional<std::string> sniff(std::string_view b) {
  using namespace std::string_view_literals;
  // Signatures are compared only at fixed offsets; "ftyp" at offset 4 marks MP4, and "WEBP" at
  // offset 8 completes the RIFF check.
  if (startsWith(b, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (startsWith(b, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (startsWith(b, "GIF87a"sv) || startsWith(b, "GIF89a"sv)) return "image/gif";
  if (startsWith(b, "RIFF"sv) && startsWith(b, "WEBP"sv, 8)) return "image/webp";
  if (startsWith(b, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";  // the registered type, as by extension
  if (startsWith(b, "BM"sv) && b.size() >= 14) return "image/bmp";
  if (startsWith(b, "%PDF-"sv)) return "application/pdf";
  if (startsWith(b, "wOFF"sv)) return "font/woff";
  if (startsWith(b, "wOF2"sv)) return "font/woff2";
  if (startsWith(b, "\x00\x01\x00\x00\x00"sv)) return "font/ttf";
  if (startsWith(b, "OTTO"sv)) return "font/otf";
  if (startsWith(b, "\x00" "asm"sv)) return "application/wasm";
  if (startsWith(b, "PK\x03\x04"sv)) return "application/zip";
  if (startsWith(b, "\x1F\x8B"sv)) return "application/gzip";
  if (startsWith(b, "ftyp"sv, 4)) return "video/mp4";
  return std::nullopt;
}

// Only the last dot of the last path segment counts, matched case-insensitively. No dot or an
// unknown extension gives text/html, so "/app.min.JS" is text/javascript and "/v1.2/readme" is
// text/html.
std::string byExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  const std::string ext = lower(name.substr(dot + 1));
  if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
  if (ext == "csv") return "text/csv";
  if (ext == "html") return "text/html";
  if (ext == "ico") return "image/vnd.microsoft.icon";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "json") return "application/json";
  if (ext == "jsonld") return "application/ld+json";
  if (ext == "mp4") return "video/mp4";
  if (ext == "bin") return "application/octet-stream";
  if (ext == "rtf") return "application/rtf";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "txt") return "text/plain";
  return "text/html";
}

const AssetEntry* find(std::span<const AssetEntry> table, const std::string& key) {
  for (const auto& e : table)
    if (e.path == key) return &e;
  return nullptr;
}

}  // namespace

// Splits on both slash kinds, drops empty and "." segments, and rejoins the rest with a leading
// "/": "a//b/./c\\d" gives "/a/b/c/d", and an empty path gives "/". Other segments, ".." included,
// are kept as they are.
std::string assetKey(std::string_view path) {
  std::string key;
  size_t start = 0;
  // The loop runs while start is at most the size, so the final segment is taken even without a
  // trailing separator.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      key += '/';
      key.append(part);
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::optional<std::string> brotliDecompress(const unsigned char* data, std::size_t size) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  out.reserve(size);
  const uint8_t* next_in = data;
  size_t avail_in = size;
  uint8_t chunk[4096];
  BrotliDecoderResult result;
  // Output goes through a 4 KiB chunk, and the loop repeats while the decoder wants more room. All
  // input is given at once, so a request for more input means truncated data and ends in failure,
  // just like an error.
  do {
    uint8_t* next_out = chunk;
    size_t avail_out = sizeof(chunk);
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), sizeof(chunk) - avail_out);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

std::string contentTypeFor(std::string_view path, std::string_view bytes) {
  // A path ending in ".svg", in any letter case, always takes its extension type and is never
  // sniffed.
  const bool svg = lower(path).ends_with(".svg");
  if (!svg) {
    if (auto sniffed = sniff(bytes); sniffed && *sniffed != "text/plain") return *sniffed;
  }
  return byExtension(path);
}

std::optional<AssetResponse> lookupAsset(std::span<const AssetEntry> table, std::string_view requestPath) {
  return lookupAsset(
      [table](const std::string& key) -> std::optional<std::string> {
        const AssetEntry* entry = find(table, key);
        if (!entry) return std::nullopt;
        return brotliDecompress(entry->data, entry->size);  // a corrupt entry counts as missing
      },
      requestPath);
}

std::optional<AssetResponse> lookupAsset(const AssetReader& read, std::string_view requestPath) {
  std::string_view trimmed = requestPath;
  // One trailing slash is removed before decoding, so "/docs/" and "/docs" resolve alike.
  if (trimmed.ends_with('/')) trimmed.remove_suffix(1);
  std::string path = percentDecodeLossy(trimmed);
  if (path.empty()) path = "index.html";
  else path.erase(0, 1);

  // Candidates are tried in order; for "/docs" they are "/docs", "/docs.html", "/docs/index.html",
  // then "/index.html". Any unknown or unreadable path therefore falls back to the root page, and
  // nothing is returned only when that fails too.
  const std::string candidates[] = {assetKey(path), assetKey(path + ".html"), assetKey(path + "/index.html"),
                                    assetKey("index.html")};
  for (const auto& key : candidates) {
    auto body = read(key);
    if (!body) continue;
    AssetResponse response;
    response.key = key;
    response.contentType = contentTypeFor(key, *body);
    response.body = std::move(*body);
    return response;
  }
  return std::nullopt;
}

}  // namespace zembrola
