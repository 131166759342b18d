#pragma once
// Which proxy a request goes through, from the environment variables the way the download client
// has always read them. The table is filled once per process; NO_PROXY is read for every request.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zembrola::proxy {

using EnvReader = std::function<std::optional<std::string>(const char* name)>;

[[nodiscard]] EnvReader processEnvironment();

struct ProxyTable {
  std::optional<std::string> http;   // proxy address for http addresses
  std::optional<std::string> https;  // proxy address for https addresses

  // HTTP_PROXY for http (skipped when REQUEST_METHOD is set: a CGI request controls that name),
  // HTTPS_PROXY for https, ALL_PROXY for both, read last so it prevails; each name in upper case,
  // else lower case. Values that are empty or not a proxy address count as absent.
  [[nodiscard]] static ProxyTable fromEnvironment(const EnvReader& env);
};

// A proxy address as curl takes it ("http://host:port" when no scheme is given), or nothing when
// the text is not a usable proxy address.
[[nodiscard]] std::optional<std::string> normaliseProxyAddress(std::string_view value);

// Whether `host` (a name or an IP address, IPv6 with or without brackets) is listed in a NO_PROXY
// text: comma-separated names ("example.com" and ".example.com" cover subdomains, "*" covers all),
// IP addresses and CIDR networks.
[[nodiscard]] bool bypasses(std::string_view noProxy, std::string_view host);

// The proxy for one request, or nothing for a direct connection.
[[nodiscard]] std::optional<std::string> proxyFor(const ProxyTable& table, std::string_view scheme,
                                                  std::string_view host, const EnvReader& env);

// The process-wide table, read from the environment at its first use.
[[nodiscard]] const ProxyTable& processTable();

}  // namespace zembrola::proxy
