#pragma once
// JSON that comes from outside the shell (the page's requests, the update manifest). The JSON
// library nests without limit and its writer and copies recurse, so a text nested deep enough
// would overflow the stack; such a text is refused before it is parsed.
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/outcome.h"

namespace zembrola {

inline constexpr const char* kNotJsonText = "the text is not valid JSON";

// Far above what the request and manifest formats need (three or four levels).
inline constexpr int kMaxJsonDepth = 64;

// The value of `text` when it is JSON whose arrays and objects nest at most `maxDepth` deep.
// A lone UTF-16 surrogate escape ("\ud83d", which the page's JSON writer makes of half an emoji)
// reads as U+FFFD instead of refusing the whole text. Fails with kNotJsonText, or with a text
// that says how deep the text nests.
[[nodiscard]] Outcome<Json> readJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// The top-level member `key` of an object text that could not be read whole, when its value is a
// number or a string: the request id, so even a refused request can be answered.
[[nodiscard]] std::optional<Json> recoverTopLevelMember(std::string_view text, std::string_view key);

}  // namespace zembrola
