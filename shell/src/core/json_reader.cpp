#include "core/json_reader.h"

#include <cctype>

namespace zembrola {
namespace {

bool isHex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return false;
  for (std::size_t i = at; i < at + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Only called after isHex4 has passed, so stoul always gets four hex digits and cannot throw.
unsigned hex4(std::string_view text, std::size_t at) { return std::stoul(std::string(text.substr(at, 4)), nullptr, 16); }

bool isHigh(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The "\uXXXX" escape at `at` (the backslash), when there is one.
std::optional<unsigned> escapeAt(std::string_view text, std::size_t at) {
  if (at + 1 < text.size() && text[at] == '\\' && text[at + 1] == 'u' && isHex4(text, at + 2)) return hex4(text, at + 2);
  return std::nullopt;
}

// Index just past the string token that starts at `at` (a quotation mark), or npos.
std::size_t endOfString(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    // Skipping the escaped character keeps an escaped quotation mark from ending the string.
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

Outcome<Json> readJson(std::string_view text, int maxDepth) {
  std::string mended;  // made only when a lone surrogate has to be replaced
  std::size_t copied = 0;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '"') {
        inString = false;
      } else if (c == '\\') {
        const auto unit = escapeAt(text, i);
        if (!unit) {
          // With the loop's own increment this skips the escaped character, so in "\\" the second
          // backslash is never read as a new escape.
          ++i;  // any other escape is two characters long
          continue;
        }
        // A high surrogate followed by a low-surrogate escape is a valid pair and is kept whole as
        // 12 characters.
        std::size_t length = 6;
        bool lone = isLow(*unit);
        if (isHigh(*unit)) {
          const auto next = escapeAt(text, i + 6);
          if (next && isLow(*next)) length = 12;
          else lone = true;
        }
        if (lone) {
          mended.append(text.substr(copied, i - copied)).append("\\ufffd");
          copied = i + 6;
        }
        // The loop adds one, so this lands just past the escape or escape pair.
        i += length - 1;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return Failure{"JSON nested deeper than " + std::to_string(maxDepth) + " levels"};
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  if (copied > 0) mended.append(text.substr(copied));
  // With exceptions off, invalid text gives a discarded value instead of throwing.
  Json value = Json::parse(copied > 0 ? std::string_view(mended) : text, nullptr, false);
  if (value.is_discarded()) return Failure{kNotJsonText};
  return value;
}

std::optional<Json> recoverTopLevelMember(std::string_view text, std::string_view key) {
  // The key is turned into its JSON string token, quotes included, and compared with raw tokens. A
  // key written with different escapes in the text will not match.
  const std::string wanted = Json(std::string(key)).dump();
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t end = endOfString(text, i);
      if (end == std::string_view::npos) return std::nullopt;
      if (depth == 1 && text.substr(i, end - i) == wanted) {
        std::size_t v = end;
        while (v < text.size() && std::isspace(static_cast<unsigned char>(text[v]))) ++v;
        if (v >= text.size() || text[v] != ':') return std::nullopt;
        ++v;
        while (v < text.size() && std::isspace(static_cast<unsigned char>(text[v]))) ++v;
        std::size_t stop = v;
        if (v < text.size() && text[v] == '"') {
          stop = endOfString(text, v);
        } else {
          while (stop < text.size() && std::string_view("+-.0123456789eE").find(text[stop]) != std::string_view::npos) ++stop;
        }
        // npos here means the value's string is unterminated.
        if (stop == std::string_view::npos || stop == v) return std::nullopt;
        auto value = readJson(text.substr(v, stop - v));
        if (!value || !(value->is_string() || value->is_number())) return std::nullopt;
        return *value;
      }
      // Jumping past the whole string keeps brackets inside strings out of the depth count.
      i = end - 1;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace zembrola
