// Build-time tool: compresses every file under a folder with brotli into a C++ table.
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

static std::string compress(const std::string& input) {
  size_t outSize = BrotliEncoderMaxCompressedSize(input.size());
  if (outSize == 0) outSize = input.size() + 1024;
  std::string out(outSize, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             input.size(), reinterpret_cast<const uint8_t*>(input.data()), &outSize,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(outSize);
  return out;
}

static std::string cEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// --raw <file> <out.cpp> <symbol>: one file's bytes as a plain array (the window icon's pixels).
static int writeRaw(const char* file, const char* outPath, const char* symbol) {
  std::string bytes = readFile(file);
  std::ostringstream out;
  out << "// Generated from " << file << "; do not edit.\n#include <cstddef>\n#include <cstdint>\n";
  out << "extern const std::uint8_t " << symbol << "[];\nextern const std::size_t " << symbol << "Size;\n";
  out << "const std::uint8_t " << symbol << "[] = {";
  for (size_t j = 0; j < bytes.size(); ++j) {
    if (j % 24 == 0) out << "\n";
    out << static_cast<unsigned>(static_cast<unsigned char>(bytes[j])) << ",";
  }
  out << "0};\nconst std::size_t " << symbol << "Size = " << bytes.size() << ";\n";
  std::ofstream f(outPath, std::ios::binary);
  f << out.str();
  return f ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--raw") return writeRaw(argv[2], argv[3], argv[4]);
  if (argc != 3) {
    std::cerr << "usage: zembrola_assetgen <page-dir> <out.cpp>\n";
    return 2;
  }
  fs::path root = argv[1];
  std::vector<std::string> files;
  std::error_code ec;
  if (fs::is_directory(root, ec)) {
    for (auto& e : fs::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) files.push_back("/" + fs::relative(e.path(), root).generic_string());
    }
  } else {
    std::cerr << "zembrola_assetgen: warning: no page build at " << root << "\n";
  }
  std::sort(files.begin(), files.end());

  std::ostringstream out;
  out << "// Generated from the page build; do not edit.\n#include \"core/asset_table.h\"\n\n";
  out << "namespace {\n";
  for (size_t i = 0; i < files.size(); ++i) {
    std::string packed = compress(readFile(root / files[i].substr(1)));
    out << "const unsigned char asset" << i << "[] = {";
    for (size_t j = 0; j < packed.size(); ++j) {
      if (j % 24 == 0) out << "\n";
      out << static_cast<unsigned>(static_cast<unsigned char>(packed[j])) << ",";
    }
    if (packed.empty()) out << "0";
    out << "};\n";
  }
  out << "const zembrola::AssetEntry table[] = {\n";
  for (size_t i = 0; i < files.size(); ++i) {
    out << "  {\"" << cEscape(files[i]) << "\", asset" << i << ", sizeof(asset" << i << ")},\n";
  }
  if (files.empty()) out << "  {\"\", nullptr, 0},\n";
  out << "};\n}  // namespace\n\n";
  out << "std::span<const zembrola::AssetEntry> zembrola::embeddedAssets() {\n";
  out << "  return {table, " << files.size() << "};\n}\n";

  std::ofstream f(argv[2], std::ios::binary);
  f << out.str();
  return f ? 0 : 1;
}
