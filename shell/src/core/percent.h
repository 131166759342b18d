#pragma once
// Percent-decoding of addresses and header values.
#include <optional>
#include <string>
#include <string_view>

namespace zembrola {

// Decodes %XX sequences; a malformed sequence stays as it is, and invalid UTF-8 in the result
// becomes U+FFFD (a request path is decoded this way, once).
std::string percentDecodeLossy(std::string_view text);

// Decodes %XX sequences strictly (as decodeURIComponent would undo encodeURIComponent):
// nothing when a sequence is malformed or the result is not valid UTF-8.
std::optional<std::string> percentDecodeStrict(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string utf8Lossy(std::string_view bytes);

}  // namespace zembrola
