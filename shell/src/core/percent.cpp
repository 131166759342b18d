/*
 * Percent-decodes text and checks or repairs UTF-8. decode turns each %XX with two hex digits into
 * one byte and flags any other '%'. scanSequence measures one UTF-8 sequence at a position, and
 * both validUtf8 and utf8Lossy walk the bytes sequence by sequence with it. The lossy decoder puts
 * U+FFFD in place of each bad sequence, while the strict one refuses the whole text on a flagged
 * '%' or any bad sequence.
 */
#include "core/percent.h"

namespace zembrola {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-8 sequence at s[i]: its length when valid; otherwise the length of its maximal invalid
// subpart (a lead byte and the continuation bytes that fit it), which counts as one bad sequence.
struct Sequence {
  size_t length;
  bool valid;
};

Sequence scanSequence(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The second byte's range is narrowed for some lead bytes: E0 and F0 refuse overlong forms, ED
  // refuses surrogates, and F4 refuses values above U+10FFFF; C0, C1, F5 to FF and stray
  // continuation bytes are one bad byte each.
  if (c < 0x80) return {1, true};
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c == 0xE0) { n = 3; lo = 0xA0; }
  else if (c >= 0xE1 && c <= 0xEC) n = 3;
  else if (c == 0xED) { n = 3; hi = 0x9F; }
  else if (c >= 0xEE && c <= 0xEF) n = 3;
  else if (c == 0xF0) { n = 4; lo = 0x90; }
  else if (c >= 0xF1 && c <= 0xF3) n = 4;
  else if (c == 0xF4) { n = 4; hi = 0x8F; }
  else return {1, false};
  size_t k = 1;
  // Stops at the end of the text, so a truncated sequence such as E2 82 at the end gives {2,
  // false} and becomes a single U+FFFD.
  for (; k < n && i + k < s.size(); ++k) {
    const unsigned char next = b(i + k);
    const unsigned min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
    if (next < min || next > max) break;
  }
  return {k, k == n};
}

std::string decode(std::string_view text, bool& malformed) {
  std::string out;
  out.reserve(text.size());
  malformed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs both digits inside the text: a trailing "%4" is not an escape and is kept with the
    // malformed flag set.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int h = hexValue(text[i + 1]), l = hexValue(text[i + 2]);
      if (h >= 0 && l >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, '/'; the byte is not scanned again, so "%2541" decodes to
        // "%41", not "A".
        out.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    if (text[i] == '%') malformed = true;
    out.push_back(text[i]);
  }
  return out;
}

bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const Sequence seq = scanSequence(s, i);
    if (!seq.valid) return false;
    i += seq.length;
  }
  return true;
}

}  // namespace

std::string utf8Lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const Sequence seq = scanSequence(s, i);
    if (seq.valid) out.append(s.substr(i, seq.length));
    else out += "\xEF\xBF\xBD";
    i += seq.length;
  }
  return out;
}

std::string percentDecodeLossy(std::string_view text) {
  bool malformed;
  // The malformed flag is ignored here: a '%' without two hex digits simply stays in the text.
  return utf8Lossy(decode(text, malformed));
}

std::optional<std::string> percentDecodeStrict(std::string_view text) {
  bool malformed;
  std::string out = decode(text, malformed);
  if (malformed || !validUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace zembrola
