/*
 * Chooses the proxy for one request from environment variables. fromEnvironment reads each
 * variable through an EnvReader, upper-case name first, and keeps only values that
 * normaliseProxyAddress accepts; processTable builds that table once per process. proxyFor picks
 * the http or https entry by scheme, then reads NO_PROXY on every call. bypasses splits that text
 * on commas and tests each entry as a CIDR network, a single IP address or a domain name, using
 * inet_pton bytes for the address cases.
 */
#include "core/proxy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zembrola::proxy {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Only spaces and tabs are removed; other blanks stay part of the value.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A set but unusable upper-case value does not stop the search, so the lower-case name is still
// tried.
std::optional<std::string> readProxy(const EnvReader& env, const char* upper, const char* lowerName) {
  for (const char* name : {upper, lowerName}) {
    if (auto value = env(name)) {
      if (auto address = normaliseProxyAddress(*value)) return address;
    }
  }
  return std::nullopt;
}

// bytes are in network order as inet_pton writes them; an IPv4 address uses only the first 4.
struct IpAddress {
  int family = 0;
  std::array<unsigned char, 16> bytes{};
  [[nodiscard]] std::size_t size() const { return family == AF_INET ? 4 : 16; }
};

std::optional<IpAddress> parseIp(std::string_view text) {
  // Strips one pair of brackets, so "[::1]" parses like "::1".
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  const std::string s(text);
  IpAddress ip;
  if (inet_pton(AF_INET, s.c_str(), ip.bytes.data()) == 1) {
    ip.family = AF_INET;
    return ip;
  }
  if (inet_pton(AF_INET6, s.c_str(), ip.bytes.data()) == 1) {
    ip.family = AF_INET6;
    return ip;
  }
  return std::nullopt;
}

bool inNetwork(const IpAddress& ip, const IpAddress& network, unsigned prefix) {
  // A prefix longer than the address, such as /33 for IPv4, or a family mismatch never matches.
  if (ip.family != network.family || prefix > ip.size() * 8) return false;
  for (unsigned bit = 0; bit < prefix; ++bit) {
    const unsigned mask = 0x80u >> (bit % 8);
    if ((ip.bytes[bit / 8] & mask) != (network.bytes[bit / 8] & mask)) return false;
  }
  return true;
}

// "example.com" matches "example.com" and "a.example.com" but not "badexample.com"; ".example.com"
// matches both of the first two as well.
bool domainMatches(std::string_view entry, std::string_view host) {
  if (entry == "*") return true;
  if (entry == host) return true;
  if (!entry.empty() && entry.front() == '.' && entry.substr(1) == host) return true;
  if (host.size() > entry.size() && host.substr(host.size() - entry.size()) == entry) {
    if (entry.front() == '.') return true;
    // Without a leading dot, the byte just before the matched suffix must be a dot, so the match
    // ends on a label boundary.
    return host[host.size() - entry.size() - 1] == '.';
  }
  return false;
}

}  // namespace

EnvReader processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::string> normaliseProxyAddress(std::string_view value) {
  value = trim(value);
  if (value.empty()) return std::nullopt;
  std::string address(value);
  const std::size_t sep = address.find("://");
  if (sep == std::string::npos) {
    address = "http://" + address;
  } else {
    const std::string scheme = lower(address.substr(0, sep));
    if (scheme != "http" && scheme != "https" && scheme != "socks5" && scheme != "socks5h") return std::nullopt;
    address = scheme + address.substr(sep);
  }
  const std::size_t hostStart = address.find("://") + 3;
  if (hostStart >= address.size() || address[hostStart] == '/' || address[hostStart] == ':') return std::nullopt;
  return address;
}

ProxyTable ProxyTable::fromEnvironment(const EnvReader& env) {
  ProxyTable table;
  if (!env("REQUEST_METHOD")) table.http = readProxy(env, "HTTP_PROXY", "http_proxy");
  table.https = readProxy(env, "HTTPS_PROXY", "https_proxy");
  // Because this runs last, a table read under CGI can still get an http entry through ALL_PROXY.
  if (auto all = readProxy(env, "ALL_PROXY", "all_proxy")) {
    table.http = all;
    table.https = all;
  }
  return table;
}

bool bypasses(std::string_view noProxy, std::string_view host) {
  const std::string hostLower = lower(host);
  const auto hostIp = parseIp(hostLower);
  std::size_t start = 0;
  // The bound includes the end, so the piece after the last comma is tested too; empty pieces from
  // ",," or a trailing comma are skipped.
  while (start <= noProxy.size()) {
    std::size_t comma = noProxy.find(',', start);
    if (comma == std::string_view::npos) comma = noProxy.size();
    const std::string entry = lower(trim(noProxy.substr(start, comma - start)));
    start = comma + 1;
    if (entry.empty()) continue;
    const std::size_t slash = entry.find('/');
    if (slash != std::string::npos) {
      const auto network = parseIp(std::string_view(entry).substr(0, slash));
      const std::string prefixText = entry.substr(slash + 1);
      if (network && hostIp && !prefixText.empty() &&
          std::all_of(prefixText.begin(), prefixText.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          prefixText.size() <= 3 && inNetwork(*hostIp, *network, static_cast<unsigned>(std::stoul(prefixText))))
        return true;
      continue;
    }
    if (const auto ip = parseIp(entry)) {
      // Same family and the same 4 or 16 bytes: the entry "::1" matches host "[::1]".
      if (hostIp && ip->family == hostIp->family && std::memcmp(ip->bytes.data(), hostIp->bytes.data(), ip->size()) == 0)
        return true;
      continue;
    }
    if (domainMatches(entry, hostLower)) return true;
  }
  return false;
}

std::optional<std::string> proxyFor(const ProxyTable& table, std::string_view scheme, std::string_view host,
                                    const EnvReader& env) {
  // Only the exact text "https" selects the https entry; every other scheme uses the http entry.
  const std::optional<std::string>& chosen = scheme == "https" ? table.https : table.http;
  if (!chosen) return std::nullopt;
  std::optional<std::string> noProxy = env("NO_PROXY");
  // A NO_PROXY that is set but empty falls back to no_proxy.
  if (!noProxy || noProxy->empty()) noProxy = env("no_proxy");
  if (noProxy && bypasses(*noProxy, host)) return std::nullopt;
  return chosen;
}

const ProxyTable& processTable() {
  // A function-local static is filled once, safely against concurrent first calls.
  static const ProxyTable table = ProxyTable::fromEnvironment(processEnvironment());
  return table;
}

}  // namespace zembrola::proxy
