/*
 * Parses semantic-version text into three numbers and two identifier lists, prints it back, and
 * orders versions. parse cuts off the build part at the first '+', then the pre-release part at
 * the first '-' in what remains, and requires exactly three dot-separated numbers in the rest.
 * parseIdentifiers checks each dotted part. compare walks major, minor, patch, pre-release and
 * build in turn, using compareLists and compareIdentifier for the lists.
 */
#include "core/semver.h"

#include <algorithm>

namespace zembrola {
namespace {

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::optional<std::uint64_t> parseNumber(std::string_view s) {
  if (!isDigits(s)) return std::nullopt;
  // "0" is accepted but "01" is refused.
  if (s.size() > 1 && s[0] == '0') return std::nullopt;  // no leading zeros
  std::uint64_t value = 0;
  for (char c : s) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Refuses before overflowing: 18446744073709551615 parses, but 18446744073709551616 fails at
    // its last digit, because 1844674407370955161 exceeds (UINT64_MAX - 6) / 10.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::vector<std::string>> parseIdentifiers(std::string_view s, bool numericRule) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    const std::string_view part = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Empty parts are refused, so "1.0.0-", "1.0.0-a..b" and a trailing dot all fail.
    if (part.empty() || !std::all_of(part.begin(), part.end(), isIdentifierChar)) return std::nullopt;
    // Leading zeros are refused only in purely numeric pre-release parts: "01" fails, "0a" passes.
    if (numericRule && isDigits(part) && part.size() > 1 && part[0] == '0') return std::nullopt;
    out.emplace_back(part);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

std::strong_ordering compareIdentifier(const std::string& a, const std::string& b) {
  const bool an = isDigits(a), bn = isDigits(b);
  if (an && bn) {
    // Numeric identifiers compare by value; leading zeros (allowed in build metadata) are ignored.
    const auto stripA = a.find_first_not_of('0'), stripB = b.find_first_not_of('0');
    // An all-zero identifier strips to empty, so "0" and "00" have equal values here.
    const std::string_view va = stripA == std::string::npos ? "" : std::string_view(a).substr(stripA);
    const std::string_view vb = stripB == std::string::npos ? "" : std::string_view(b).substr(stripB);
    // A shorter stripped digit string is the smaller number, and equal lengths compare digit by
    // digit.
    if (va.size() != vb.size()) return va.size() <=> vb.size();
    if (auto c = va.compare(vb); c != 0) return c <=> 0;
    // Equal values are split by original length, so "007" ranks above "7" and only identical texts
    // compare equal.
    return a.size() <=> b.size();
  }
  // A numeric identifier ranks below an alphanumeric one, and alphanumeric ones compare byte by
  // byte.
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

std::strong_ordering compareLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (auto c = compareIdentifier(a[i], b[i]); c != 0) return c;
  // When one list is a prefix of the other, the longer ranks higher: "alpha" ranks below
  // "alpha.1".
  return a.size() <=> b.size();
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::optional<SemVer> SemVer::parse(std::string_view text) {
  SemVer v;
  std::string_view core = text;
  // A '-' after the '+' stays in the build part: "1.0.0+build-5" has no pre-release.
  const std::size_t plus = core.find('+');
  if (plus != std::string_view::npos) {
    auto build = parseIdentifiers(core.substr(plus + 1), false);
    if (!build) return std::nullopt;
    v.build = std::move(*build);
    core = core.substr(0, plus);
  }
  // Only the first '-' splits, so "1.0.0-rc-1" has the pre-release identifier "rc-1".
  const std::size_t dash = core.find('-');
  if (dash != std::string_view::npos) {
    auto pre = parseIdentifiers(core.substr(dash + 1), true);
    if (!pre) return std::nullopt;
    v.prerelease = std::move(*pre);
    core = core.substr(0, dash);
  }
  const std::size_t dot1 = core.find('.');
  if (dot1 == std::string_view::npos) return std::nullopt;
  const std::size_t dot2 = core.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  auto major = parseNumber(core.substr(0, dot1));
  auto minor = parseNumber(core.substr(dot1 + 1, dot2 - dot1 - 1));
  auto patch = parseNumber(core.substr(dot2 + 1));
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

// For any text that parse accepts, this gives back the same text, since parse refuses leading
// zeros in the three numbers.
std::string SemVer::toString() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!prerelease.empty()) out += "-" + join(prerelease);
  if (!build.empty()) out += "+" + join(build);
  return out;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.prerelease.empty() != b.prerelease.empty())
    return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto c = compareLists(a.prerelease, b.prerelease); c != 0) return c;
  // Build metadata takes part, so 1.0.0+a and 1.0.0+b are unequal.
  return compareLists(a.build, b.build);
}

}  // namespace zembrola
