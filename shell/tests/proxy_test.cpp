/*
 * Checks proxy selection from environment variables. ProxyTable::fromEnvironment reads the
 * variables through an injected EnvReader and picks one proxy per scheme. bypasses matches a host
 * against a NO_PROXY list of names, domains, addresses and networks. proxyFor joins the two: it
 * takes the table entry for the scheme and returns none when the environment's no-proxy list
 * covers the host. envOf turns a map into a reader, so no test touches the real environment.
 */
#include "core/proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace zembrola {
namespace {

proxy::EnvReader envOf(std::map<std::string, std::string> values) {
  // The map is captured by value, so the reader stays valid after the argument is gone; a name
  // that is not in the map reads as unset.
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// Expected http and https entries for one environment; nullopt means no proxy for that scheme.
struct TableCase {
  std::map<std::string, std::string> env;
  std::optional<std::string> http, https;
};

class ProxyTableFromEnv : public ::testing::TestWithParam<TableCase> {};

TEST_P(ProxyTableFromEnv, ChoosesPerScheme) {
  const auto& c = GetParam();
  const auto table = proxy::ProxyTable::fromEnvironment(envOf(c.env));
  EXPECT_EQ(table.http, c.http);
  EXPECT_EQ(table.https, c.https);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyTableFromEnv,
    ::testing::Values(
        TableCase{{}, std::nullopt, std::nullopt},
        TableCase{{{"HTTP_PROXY", "p:1"}}, "http://p:1", std::nullopt},
        TableCase{{{"http_proxy", "p:1"}}, "http://p:1", std::nullopt},
        TableCase{{{"HTTP_PROXY", "http://up:1"}, {"http_proxy", "http://low:1"}}, "http://up:1", std::nullopt},
        // A CGI request sets REQUEST_METHOD; HTTP_PROXY could then come from a request header.
        TableCase{{{"HTTP_PROXY", "p:1"}, {"REQUEST_METHOD", "GET"}}, std::nullopt, std::nullopt},
        TableCase{{{"HTTPS_PROXY", "p:2"}, {"REQUEST_METHOD", ""}}, std::nullopt, "http://p:2"},
        TableCase{{{"https_proxy", "socks5://s:3"}}, std::nullopt, "socks5://s:3"},
        TableCase{{{"ALL_PROXY", "a:9"}, {"HTTPS_PROXY", "p:2"}, {"HTTP_PROXY", "p:1"}}, "http://a:9", "http://a:9"},
        TableCase{{{"all_proxy", "a:9"}}, "http://a:9", "http://a:9"},
        TableCase{{{"HTTP_PROXY", ""}, {"http_proxy", "low:1"}}, "http://low:1", std::nullopt},  // empty counts as unset
        TableCase{{{"HTTPS_PROXY", "ftp://x:1"}}, std::nullopt, std::nullopt}));                 // not a proxy scheme

struct BypassCase {
  const char* noProxy;
  const char* host;
  bool bypassed;
};

class NoProxyList : public ::testing::TestWithParam<BypassCase> {};

TEST_P(NoProxyList, MatchesHostsDomainsAndNetworks) {
  const auto& c = GetParam();
  EXPECT_EQ(proxy::bypasses(c.noProxy, c.host), c.bypassed) << c.noProxy << " / " << c.host;
}

// "*" matches every host. A name matches itself and its subdomains but not a longer name ending in
// the same text, so badexample.com misses. A leading dot also matches the bare domain. Entries are
// split on commas, trimmed and compared without case. CIDR ranges match addresses inside them, and
// a bracketed IPv6 host matches its bare form.
INSTANTIATE_TEST_SUITE_P(Cases, NoProxyList,
                         ::testing::Values(BypassCase{"", "example.com", false},
                                           BypassCase{"*", "example.com", true},
                                           BypassCase{"example.com", "example.com", true},
                                           BypassCase{"example.com", "www.example.com", true},
                                           BypassCase{"example.com", "badexample.com", false},
                                           BypassCase{".example.com", "example.com", true},
                                           BypassCase{".example.com", "a.b.example.com", true},
                                           BypassCase{"other.org, Example.COM ", "example.com", true},
                                           BypassCase{"127.0.0.1", "127.0.0.1", true},
                                           BypassCase{"127.0.0.1", "127.0.0.2", false},
                                           BypassCase{"10.0.0.0/8", "10.1.2.3", true},
                                           BypassCase{"10.0.0.0/8", "11.1.2.3", false},
                                           BypassCase{"::1", "[::1]", true},
                                           BypassCase{"fd00::/8", "fd12::5", true}));

// proxyFor looks up the entry for the scheme; NO_PROXY or no_proxy listing the host, or an empty
// table, gives nullopt.
TEST(ProxyFor, UsesTheSchemeEntryUnlessNoProxyListsTheHost) {
  proxy::ProxyTable table{"http://hp:1", "http://sp:2"};
  EXPECT_EQ(proxy::proxyFor(table, "http", "a.test", envOf({})), "http://hp:1");
  EXPECT_EQ(proxy::proxyFor(table, "https", "a.test", envOf({})), "http://sp:2");
  EXPECT_EQ(proxy::proxyFor(table, "https", "a.test", envOf({{"NO_PROXY", "a.test"}})), std::nullopt);
  EXPECT_EQ(proxy::proxyFor(table, "https", "a.test", envOf({{"no_proxy", ".test"}})), std::nullopt);
  EXPECT_EQ(proxy::proxyFor(proxy::ProxyTable{}, "https", "a.test", envOf({})), std::nullopt);
}

}  // namespace
}  // namespace zembrola
