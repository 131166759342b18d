/*
 * Converts bytes to and from standard base64. encode packs three bytes into four alphabet
 * characters and pads a short tail with '='; decodeStrict reverses this through kTable and refuses
 * any text that encode would not produce.
 */
#include "core/base64.h"

#include <array>
#include <cstdint>

namespace zembrola::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time: every byte value starts at -1, so '=' and anything outside the alphabet
// reads as invalid.
constexpr std::array<std::int8_t, 256> makeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kTable = makeTable();

}  // namespace

std::optional<std::string> decodeStrict(std::string_view text) {
  // Padded text comes in whole groups of four; empty text passes and decodes to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t group = 0; group < text.size(); group += 4) {
    const bool last = group + 4 == text.size();
    std::size_t pads = 0;
    if (last) {
      // Padding is honoured only in the final group; an '=' anywhere else reaches the table as -1
      // and fails below.
      if (text[group + 3] == '=') pads = text[group + 2] == '=' ? 2 : 1;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const bool isPad = i >= 4 - pads;
      const std::int8_t v = kTable[static_cast<unsigned char>(text[group + i])];
      if (isPad) continue;
      if (v < 0) return std::nullopt;  // any other character, '=' in the wrong place included
      bits |= static_cast<std::uint32_t>(v) << (18 - 6 * i);
    }
    // Canonical form: the bits of the last data character beyond the decoded bytes are zero.
    if (pads == 1 && (bits & 0xFF) != 0) return std::nullopt;
    if (pads == 2 && (bits & 0xFFFF) != 0) return std::nullopt;
    out.push_back(static_cast<char>((bits >> 16) & 0xFF));
    if (pads < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
    if (pads < 1) out.push_back(static_cast<char>(bits & 0xFF));
  }
  return out;
}

std::string encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                            (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                            static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // One leftover byte gives two characters and "==" ("A" becomes "QQ=="); two leftover bytes
    // give three characters and "=".
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace zembrola::base64
