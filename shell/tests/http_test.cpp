/*
 * Tests the curl-backed HTTP client against local servers, one over plain HTTP and one over TLS
 * with a test CA, both needing node and openssl. When either program is missing, the tests are
 * skipped. The fixture builds clients that trust the test CA, with an empty proxy table and an
 * environment reader that finds nothing, so the host's proxy settings cannot reach the tests.
 * Routes set per test make the servers echo headers, redirect, stall, trickle or proxy. The tests
 * check the error kind and exact text for each way a fetch can fail, then Content-Length parsing.
 */
#include "core/http.h"

#include <gtest/gtest.h>

#include <map>

#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::LocalServer;
using testing::TempDir;
using testing::TestPki;
using Json = nlohmann::json;

// Reports every environment variable as unset.
proxy::EnvReader noEnv() {
  return [](const char*) -> std::optional<std::string> { return std::nullopt; };
}

class HttpClient : public ::testing::Test {
 protected:
  // The PKI must exist before the TLS server, which takes a pointer to it. Everything lives under
  // the temporary directory.
  void SetUp() override {
    if (!testing::haveProgram("node") || !testing::haveProgram("openssl")) GTEST_SKIP() << "node and openssl needed";
    pki = std::make_unique<TestPki>(dir);
    plain = std::make_unique<LocalServer>(dir, nullptr);
    secure = std::make_unique<LocalServer>(dir, pki.get());
  }
  // caFile is filled in only when unset, so a test can pass its own. Proxies and env are always
  // overwritten, which is why the proxy test calls makeCurlClient directly. The result of fetch is
  // empty on success.
  std::unique_ptr<http::Client> client(http::Options options = {}) {
    if (!options.caFile) options.caFile = pki->caFile();
    options.proxies = &noProxies;
    options.env = noEnv();
    return http::makeCurlClient(std::move(options));
  }
  std::optional<http::Error> get(http::Client& c, const std::string& url, http::Response& out) {
    return http::fetch(c, http::Request{url, {}}, out);
  }

  TempDir dir;
  std::unique_ptr<TestPki> pki;
  std::unique_ptr<LocalServer> plain, secure;
  proxy::ProxyTable noProxies;
};

TEST_F(HttpClient, FetchesOverHttpsWithTheTestCaAndSendsOnlyAccept) {
  http::Response response;
  auto c = client();
  ASSERT_FALSE(get(*c, secure->url("/echo"), response));
  EXPECT_EQ(response.head.status, 200);
  const auto headers = Json::parse(response.body);
  EXPECT_EQ(headers.value("accept", ""), "*/*");
  EXPECT_FALSE(headers.contains("user-agent"));
  EXPECT_FALSE(headers.contains("accept-encoding"));
}

// With a CA file that does not exist, the TLS handshake cannot succeed. The failure is a Request
// error whose text begins with the URL; `rfind(..., 0) == 0` is a prefix test.
TEST_F(HttpClient, RefusesAServerItsTrustRootsDoNotVouchFor) {
  http::Options options;
  options.caFile = dir.file("no-such-ca.pem");  // trusts nothing, like a build that does not know the test CA
  http::Response response;
  auto c = client(options);
  const auto error = get(*c, secure->url("/echo"), response);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, http::ErrorKind::Request);
  EXPECT_EQ(error->text.rfind("error sending request for url (" + secure->url("/echo") + "): ", 0), 0u) << error->text;
}

// A 404 is returned as a response with its body, not as an error.
TEST_F(HttpClient, AnyStatusIsAResponse) {
  http::Response response;
  auto c = client();
  ASSERT_FALSE(get(*c, plain->url("/missing"), response));
  EXPECT_EQ(response.head.status, 404);
  EXPECT_EQ(response.body, "<html>no such page</html>");
}

// Nine redirects succeed, and the tenth fails as a Redirect error. The last 20 characters are
// exactly ": too many redirects".
TEST_F(HttpClient, FollowsNineRedirectsAndFailsOnTheTenth) {
  auto c = client();
  http::Response nine;
  ASSERT_FALSE(get(*c, plain->url("/redirect/9"), nine));
  EXPECT_EQ(nine.body, "final");

  http::Response ten;
  const auto error = get(*c, plain->url("/redirect/10"), ten);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, http::ErrorKind::Redirect);
  EXPECT_EQ(error->text.rfind("error following redirect for url (", 0), 0u);
  EXPECT_EQ(error->text.substr(error->text.size() - 20), ": too many redirects");
}

// In the first fetch, the Referer on the redirected request drops the user info and the fragment,
// leaving the server URL of /to-secure. A redirect from HTTPS to plain HTTP sends no Referer at
// all.
TEST_F(HttpClient, SendsTheRefererWithoutCredentialsOrFragmentButNotFromHttpsToHttp) {
  secure->setRoutes({{"/to-plain", {{"redirect", plain->url("/echo")}}}, {"/to-secure", {{"redirect", "/echo"}}}});
  auto c = client();
  http::Response same;
  ASSERT_FALSE(get(*c, "https://user:pw@127.0.0.1:" + std::to_string(secure->port()) + "/to-secure#frag", same));
  EXPECT_EQ(Json::parse(same.body).value("referer", ""), secure->url("/to-secure"));

  http::Response down;
  ASSERT_FALSE(get(*c, secure->url("/to-plain"), down));
  EXPECT_FALSE(Json::parse(down.body).contains("referer"));
}

// With httpsOnly, a redirect that leaves HTTPS fails as a Redirect error.
TEST_F(HttpClient, HttpsOnlyRefusesARedirectToPlainHttp) {
  secure->setRoutes({{"/to-plain", {{"redirect", plain->url("/echo")}}}});
  http::Options options;
  options.httpsOnly = true;
  auto c = client(options);
  http::Response response;
  const auto error = get(*c, secure->url("/to-plain"), response);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, http::ErrorKind::Redirect);
}

// URLs with no scheme give one text without the URL. A scheme other than http or https gives a
// Builder error naming the URL. "localhost:8080" parses with "localhost" as its scheme, so it
// fails the same way.
TEST_F(HttpClient, BuilderErrors) {
  auto c = client();
  http::Response response;
  for (const std::string url : {"", "relative/path", "/absolute/path"}) {
    const auto error = get(*c, url, response);
    ASSERT_TRUE(error) << url;
    EXPECT_EQ(error->text, "builder error: relative URL without a base");
  }
  const auto ftp = get(*c, "ftp://127.0.0.1/file", response);
  ASSERT_TRUE(ftp);
  EXPECT_EQ(ftp->kind, http::ErrorKind::Builder);
  EXPECT_EQ(ftp->text, "builder error for url (ftp://127.0.0.1/file): URL scheme is not allowed");
  // Addresses of other schemes without a host are refused for their scheme too, naming the address.
  for (const std::string url : {"mailto:someone@example.invalid", "data:text/plain,hi", "localhost:8080"}) {
    const auto other = get(*c, url, response);
    ASSERT_TRUE(other) << url;
    EXPECT_EQ(other->text, "builder error for url (" + url + "): URL scheme is not allowed");
  }
}

TEST_F(HttpClient, AnUnreachableServerFailsBeforeTheHead) {
  auto c = client();
  http::Response response;
  // Nothing listens on port 1, so the connection fails as a Request error.
  const auto error = get(*c, "http://127.0.0.1:1/x", response);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, http::ErrorKind::Request);
  EXPECT_EQ(error->text.rfind("error sending request for url (http://127.0.0.1:1/x): ", 0), 0u) << error->text;
}

// With a 1-second stall limit, silence before the head is a Request error mentioning a timeout.
// Silence after a head that announces 10 bytes is a Body error.
TEST_F(HttpClient, AStalledServerTimesOutBeforeOrAfterTheHead) {
  plain->setRoutes({{"/silent", {{"stallBeforeHead", true}}},
                    {"/stops", {{"stallAfterHead", true}, {"headers", {{"content-length", "10"}}}}}});
  http::Options options;
  options.stallSeconds = 1;
  auto c = client(options);
  http::Response before, after;
  const auto silent = get(*c, plain->url("/silent"), before);
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->kind, http::ErrorKind::Request);
  EXPECT_NE(silent->text.find("timeout"), std::string::npos) << silent->text;
  const auto stops = get(*c, plain->url("/stops"), after);
  ASSERT_TRUE(stops);
  EXPECT_EQ(stops->kind, http::ErrorKind::Body);
  EXPECT_EQ(stops->text.rfind("request or response body error for url (", 0), 0u) << stops->text;
}

// Header lines that keep coming never stall the transfer; the head's own deadline ends it, over
// plain HTTP and TLS alike. A redirect's body that trickles is held to the body's rate.
TEST_F(HttpClient, AHeadOrARedirectThatOnlyTricklesEndsWithATimeout) {
  // The head would end after 20 s, so a client that waits for it comes back with a success.
  const Json routes = {{"/head", {{"headLineEveryMs", 200}, {"headLines", 100}}},
                       {"/moved", {{"status", 302},
                                   {"headers", {{"location", "/redirect/0"}}},
                                   {"body", std::string(200, 'r')},
                                   {"chunks", std::vector<int>(200, 1)},
                                   {"chunkDelayMs", 150}}}};
  plain->setRoutes(routes);
  secure->setRoutes(routes);
  http::Options options;
  options.headSeconds = 2;  // far shorter than the stall time, which the lines keep away
  options.rateWindowSeconds = 1;
  options.minBytesPerWindow = 1000;
  auto c = client(options);
  // The head deadline must hold over TLS as well as plain HTTP, with the same text.
  for (LocalServer* server : {plain.get(), secure.get()}) {
    http::Response response;
    const auto head = get(*c, server->url("/head"), response);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->kind, http::ErrorKind::Request);
    EXPECT_EQ(head->text, "error sending request for url (" + server->url("/head") +
                              "): timeout: the response head was not complete 2 seconds after the request");
  }
  http::Response response;
  const auto moved = get(*c, plain->url("/moved"), response);
  ASSERT_TRUE(moved);
  // The redirect's slow body fails on the rate check, and nothing of it ends up in the response
  // body.
  EXPECT_NE(moved->text.find("timeout: fewer than 1000 bytes arrived in 1 seconds"), std::string::npos) << moved->text;
  EXPECT_EQ(response.body, "");
}

// Four bytes come 1.5 s apart, about 6 s in all. Each gap is under the 2-second stall limit, so
// the fetch succeeds.
TEST_F(HttpClient, ASlowBodyThatKeepsComingIsNoStall) {
  plain->setRoutes({{"/slow", {{"body", "abcd"}, {"chunks", {1, 1, 1, 1}}, {"chunkDelayMs", 1500}}}});
  http::Options options;
  options.stallSeconds = 2;  // every gap is shorter, though fewer than 2 bytes come in any 2 seconds
  auto c = client(options);
  http::Response response;
  const auto error = get(*c, plain->url("/slow"), response);
  EXPECT_FALSE(error) << error->text;
  EXPECT_EQ(response.body, "abcd");
}

// The trickling body fails as a Body error, and only the bytes that arrived before the check are
// kept. /steady sends 1000 bytes every 400 ms, about 2500 a second, and finishes all 6000 bytes.
TEST_F(HttpClient, ABodyThatOnlyTricklesEndsWithATimeout) {
  // A byte every 150 ms never stalls, but falls far below 1,000 bytes a second.
  plain->setRoutes({{"/trickle", {{"body", std::string(200, 't')}, {"chunks", std::vector<int>(200, 1)}, {"chunkDelayMs", 150}}},
                    {"/steady", {{"body", std::string(6000, 's')}, {"chunks", std::vector<int>(6, 1000)}, {"chunkDelayMs", 400}}}});
  http::Options options;
  options.rateWindowSeconds = 1;
  options.minBytesPerWindow = 1000;
  auto c = client(options);
  http::Response trickled;
  const auto error = get(*c, plain->url("/trickle"), trickled);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, http::ErrorKind::Body);
  EXPECT_EQ(error->text, "request or response body error for url (" + plain->url("/trickle") +
                             "): timeout: fewer than 1000 bytes arrived in 1 seconds");
  EXPECT_LT(trickled.body.size(), 200u);

  http::Response steady;  // slow too, but above the rate in every window
  const auto fine = get(*c, plain->url("/steady"), steady);
  EXPECT_FALSE(fine) << fine->text;
  EXPECT_EQ(steady.body.size(), 6000u);
}

// With a 64-byte limit, a 100-byte body fails as a Body error both when sent whole and when
// streamed in 40, 40 and 20 byte chunks. In both cases at most 64 bytes are kept in the response.
TEST_F(HttpClient, RefusesABodyAboveTheLimitAnnouncedOrNot) {
  plain->setRoutes({{"/announced", {{"body", std::string(100, 'x')}}},
                    {"/streamed", {{"body", std::string(100, 'x')}, {"chunks", {40, 40, 20}}, {"chunkDelayMs", 5}}}});
  http::Options options;
  options.maxBodyBytes = 64;
  auto c = client(options);
  for (const char* path : {"/announced", "/streamed"}) {
    http::Response response;
    const auto error = get(*c, plain->url(path), response);
    ASSERT_TRUE(error) << path;
    EXPECT_EQ(error->kind, http::ErrorKind::Body) << path;
    EXPECT_NE(error->text.find("larger than 64 bytes"), std::string::npos) << error->text;
    EXPECT_LE(response.body.size(), 64u);
  }
}

TEST_F(HttpClient, GoesThroughTheProxyOfItsTable) {
  proxy::ProxyTable viaProxy{plain->url(""), std::nullopt};
  http::Options options;
  options.proxies = &viaProxy;
  options.env = noEnv();
  options.caFile = pki->caFile();
  auto c = http::makeCurlClient(options);
  http::Response response;
  ASSERT_FALSE(get(*c, "http://updates.zembrola.invalid/x", response));  // answered by the local proxy
  EXPECT_EQ(response.body, "proxied http://updates.zembrola.invalid/x");

  options.env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "NO_PROXY") return "127.0.0.1";
    return std::nullopt;
  };
  auto direct = http::makeCurlClient(options);
  http::Response echoed;
  ASSERT_FALSE(get(*direct, plain->url("/echo"), echoed));
  EXPECT_EQ(Json::parse(echoed.body).value("accept", ""), "*/*");
}

// Calls get directly with an onChunk handler. The three chunks, 80 ms apart, must arrive in at
// least three pieces that sum to 700 bytes.
TEST_F(HttpClient, HandsTheBodyOverPieceByPiece) {
  plain->setRoutes({{"/pieces", {{"body", std::string(700, 'p')}, {"chunks", {300, 300, 100}}, {"chunkDelayMs", 80}}}});
  auto c = client();
  std::vector<std::size_t> pieces;
  http::Handlers handlers;
  handlers.onChunk = [&](std::string_view piece) { pieces.push_back(piece.size()); };
  ASSERT_FALSE(c->get(http::Request{plain->url("/pieces"), {}}, handlers));
  std::size_t total = 0;
  for (auto n : pieces) total += n;
  EXPECT_EQ(total, 700u);
  EXPECT_GE(pieces.size(), 3u);
}

struct LengthCase {
  const char* value;
  // An empty value means the header value is rejected.
  std::optional<std::uint64_t> total;
};

class ContentLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLength, ReadsOnlyUnsignedDecimal) {
  EXPECT_EQ(http::parseContentLength(GetParam().value), GetParam().total) << GetParam().value;
}

// The parser accepts a leading plus, leading zeros and values up to UINT64_MAX; one more overflows
// and is rejected. It rejects empty text, a lone sign, a minus, inner spaces, hex, non-ASCII
// digits and exponents.
INSTANTIATE_TEST_SUITE_P(Cases, ContentLength,
                         ::testing::Values(LengthCase{"700", 700}, LengthCase{"0", 0}, LengthCase{"+700", 700},
                                           LengthCase{"007", 7}, LengthCase{"18446744073709551615", UINT64_MAX},
                                           LengthCase{"18446744073709551616", std::nullopt},
                                           LengthCase{"", std::nullopt}, LengthCase{"+", std::nullopt},
                                           LengthCase{"-1", std::nullopt}, LengthCase{"7 00", std::nullopt},
                                           LengthCase{"0x10", std::nullopt}, LengthCase{"七百", std::nullopt},
                                           LengthCase{"1e3", std::nullopt}));

}  // namespace
}  // namespace zembrola
