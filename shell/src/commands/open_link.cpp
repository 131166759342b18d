/*
 * Decides whether an address may go to the system opener. It checks for blank or control bytes,
 * then matches the scheme without regard to case, and for http or https it requires a non-empty
 * host.
 */
#include "commands/open_link.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zembrola::commands {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

bool isOpenableLink(std::string_view url) {
  // A blank or control character has no place in an address; the opener would split or misread it.
  if (std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
      }))
    return false;
  if (startsWithNoCase(url, "mailto:")) return true;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!startsWithNoCase(url, scheme)) continue;
    const std::string_view rest = url.substr(scheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // User info up to the last '@' is dropped before the host is checked.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
  }
  return false;
}

}  // namespace zembrola::commands
