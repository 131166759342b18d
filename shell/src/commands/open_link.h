#pragma once
// Which addresses `open_external_link` hands to the system opener: absolute http and https
// addresses with a host, and mailto addresses. Anything else (a file, a script, a share, an
// option for the opener) never reaches it.
#include <string_view>

namespace zembrola::commands {

[[nodiscard]] bool isOpenableLink(std::string_view url);

inline constexpr const char* kLinkRefusedText = "only absolute http, https and mailto addresses are opened";

}  // namespace zembrola::commands
