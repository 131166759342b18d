#pragma once
// The embedded page: every file of the page build, brotli-compressed at build time.
#include <cstddef>
#include <span>
#include <string_view>

namespace zembrola {

struct AssetEntry {
  std::string_view path;  // rooted at "/", "/" separated ("/index.html")
  const unsigned char* data;
  std::size_t size;
};

// The table generated from the page build (linked into the program only).
std::span<const AssetEntry> embeddedAssets();

}  // namespace zembrola
