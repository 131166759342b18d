#pragma once
// Standard base64 (RFC 4648 section 4), decoded strictly: padded, canonical, nothing else allowed.
#include <optional>
#include <string>
#include <string_view>

namespace zembrola::base64 {

// The decoded bytes, or nothing when the text is not canonical padded base64.
[[nodiscard]] std::optional<std::string> decodeStrict(std::string_view text);

[[nodiscard]] std::string encode(std::string_view bytes);

}  // namespace zembrola::base64
