// The updater: settings, the manifest check, download, verification before installation, the
// page's updater calls with their events, and the install_update command's lines.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "commands/install_update.h"
#include "core/base64.h"
#include "core/updater.h"
#include "core/updater_install.h"
#include "core/updater_service.h"
#include "support/fake_http.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::FakeHttp;
using testing::FakeResponse;
using testing::MinisignKeys;
using testing::TempDir;
using Json = nlohmann::json;

// The feed address SetUp makes the only endpoint. FakeHttp keeps its responses in a map keyed by
// URL, so whatever is stored under this exact string is what check() receives.
constexpr const char* kFeed = "https://updates.zembrola.invalid/update/latest.json";
// The package address that manifest() puts under linux-x86_64. offer() and several tests key the
// download response on it.
constexpr const char* kPackageUrl = "https://updates.zembrola.invalid/zembrola-3.2.0";

struct FakeInstaller final : updater::Installer {
  std::vector<std::string> installed;
  std::optional<std::string> failure;
  Status install(std::string_view package) override {
    // The package is recorded before the failure is returned, so a failing install still shows
    // that the package reached the installer.
    installed.emplace_back(package);
    if (failure) return Failure{*failure};
    return succeeded();
  }
};

// Keeps install_update's output and error lines in order, so each test compares the whole sequence
// at once.
struct RecordingLines final : commands::LineSink {
  std::vector<std::string> outLines, errLines;
  void out(const std::string& line) override { outLines.push_back(line); }
  void err(const std::string& line) override { errLines.push_back(line); }
};

class Updates : public ::testing::Test {
 protected:
  // Every test is skipped without the minisign program, since MinisignKeys needs it for keys and
  // signatures. Two key pairs are made: the release pair, whose public key file is configured
  // base64-encoded, and a stranger pair used to produce wrong-key signatures.
  void SetUp() override {
    if (!testing::haveProgram("minisign")) GTEST_SKIP() << "minisign is not installed";
    keys = std::make_unique<MinisignKeys>(dir, "release");
    strangers = std::make_unique<MinisignKeys>(dir, "stranger");
    settings.endpoints = {kFeed};
    settings.pubkey = base64::encode(keys->publicKeyFile());
  }

  // Only a linux-x86_64 entry is given, so an updater made for that platform takes this entry's
  // url and signature.
  Json manifest(const std::string& version, const std::string& signature) const {
    return {{"version", version},
            {"notes", "修复若干问题"},
            {"pub_date", "2026-12-01T00:00:00Z"},
            {"platforms", {{"linux-x86_64", {{"url", kPackageUrl}, {"signature", signature}}}}}};
  }
  // Signatures travel base64-encoded in the manifest. `legacy` selects the second signature form
  // the updater must also accept.
  std::string signatureOf(const std::string& data, bool legacy = false) const {
    return base64::encode(keys->sign(data, legacy));
  }
  // A feed offering `version` with `package` signed by the release key.
  void offer(const std::string& version, const std::string& package, std::vector<std::string> pieces = {},
             std::vector<std::pair<std::string, std::string>> headers = {}) {
    // The feed signs the very `package` it serves, so verification succeeds unless a test changes
    // the bytes or the signature afterwards.
    http->responses[kFeed] = testing::json(manifest(version, signatureOf(package)).dump());
    // With no pieces given, the whole package arrives in one chunk.
    if (pieces.empty()) pieces = {package};
    // By default the announced length is the true size, 700 for the fixture package. That number
    // becomes the Started total and the denominator of the progress lines.
    if (headers.empty()) headers = {{"content-length", std::to_string(package.size())}};
    http->responses[kPackageUrl] = FakeResponse{200, headers, pieces, {}};
  }
  // Every updater reports current version 3.1.5 and shares the fixture's fake HTTP client and
  // installer. A failed create is recorded as a test failure together with its error text.
  std::shared_ptr<updater::Updater> make() {
    auto u = updater::Updater::create(settings, *SemVer::parse("3.1.5"), http, installer, "linux-x86_64");
    EXPECT_TRUE(u.ok()) << (u.ok() ? "" : u.error());
    return u.value();
  }
  // The same construction, deferred into the callable that installUpdate takes. Each call reads
  // `settings` as it is at that moment, so a case can change them first.
  commands::UpdaterProvider provider() {
    return [this]() -> Outcome<std::shared_ptr<updater::Updater>> {
      return updater::Updater::create(settings, *SemVer::parse("3.1.5"), http, installer, "linux-x86_64");
    };
  }

  TempDir dir;
  std::unique_ptr<MinisignKeys> keys, strangers;
  updater::Settings settings;
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  std::shared_ptr<FakeInstaller> installer = std::make_shared<FakeInstaller>();
  const std::string package = std::string(700, 'P');
};

// ---- obtaining the updater ---------------------------------------------------------------------

TEST_F(Updates, ObtainingFailsWithoutEndpointHttpsOrAUsableKey) {
  // Returns the create error, or an empty string on success. This create call passes no platform.
  auto attempt = [&](updater::Settings s) {
    auto u = updater::Updater::create(s, *SemVer::parse("3.1.5"), http, installer);
    return u.ok() ? std::string() : u.error();
  };
  // Each copy of the working settings breaks exactly one thing, so each expected message belongs
  // to a single cause.
  updater::Settings noEndpoint = settings;
  noEndpoint.endpoints.clear();
  EXPECT_EQ(attempt(noEndpoint), "the updater settings give no endpoint");
  updater::Settings plain = settings;
  plain.endpoints = {"http://updates.zembrola.invalid/update/latest.json"};
  EXPECT_EQ(attempt(plain), "the update endpoint must use HTTPS: http://updates.zembrola.invalid/update/latest.json");
  updater::Settings noKey = settings;
  noKey.pubkey.clear();
  EXPECT_EQ(attempt(noKey), "no update public key is configured");
  updater::Settings badKey = settings;
  badKey.pubkey = base64::encode("untrusted comment: x\nnot a key\n");
  // Only this prefix of the malformed-key message is fixed. The rest of the text is not compared.
  EXPECT_NE(attempt(badKey).find("the update public key is malformed"), std::string::npos);
  EXPECT_EQ(attempt(settings), "");
}

// ---- the check ---------------------------------------------------------------------------------

TEST_F(Updates, OffersOnlyAHigherVersion) {
  // None of these is higher than 3.1.5: an equal version, a lower patch, a prerelease of 3.1.5
  // (which ranks below it), and a lower major. The signature "x" is never examined because nothing
  // is offered.
  for (const char* version : {"3.1.5", "3.1.4", "3.1.5-rc.1", "2.9.9"}) {
    http->responses[kFeed] = testing::json(manifest(version, "x").dump());
    auto found = make()->check();
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_FALSE(found.value()) << version;
  }
  // A 204 with an empty body also counts as nothing newer rather than a failure.
  http->responses[kFeed] = testing::json("", 204);
  EXPECT_FALSE(make()->check().value());

  offer("3.2.0", package);
  auto found = make()->check();
  ASSERT_TRUE(found.ok() && found.value());
  EXPECT_EQ(found.value()->version, "3.2.0");
  EXPECT_EQ(found.value()->currentVersion, "3.1.5");
  EXPECT_EQ(found.value()->url, kPackageUrl);
  EXPECT_EQ(found.value()->body, "修复若干问题");
  EXPECT_EQ(found.value()->date, "2026-12-01T00:00:00Z");
  // The last request is the feed fetch. Header order is part of the check: accept comes first,
  // then a user-agent that carries the current version.
  const auto& request = http->requests.back();
  EXPECT_EQ(request.url, kFeed);
  EXPECT_EQ(request.headers.at(0), (std::pair<std::string, std::string>{"accept", "application/json"}));
  EXPECT_EQ(request.headers.at(1), (std::pair<std::string, std::string>{"user-agent", "Zembrola-Updater/3.1.5"}));
}

// The manifest has no entry for linux-x86_64, so the top-level url and signature are taken
// instead.
TEST_F(Updates, FallsBackToTheTopLevelPackage) {
  Json m = {{"version", "3.2.0"},
            {"url", "https://updates.zembrola.invalid/top"},
            {"signature", "c2ln"},
            {"platforms", {{"windows-x86_64", {{"url", "https://updates.zembrola.invalid/win"}, {"signature", "d2lu"}}}}}};
  http->responses[kFeed] = testing::json(m.dump());
  auto found = make()->check();
  ASSERT_TRUE(found.ok() && found.value());
  EXPECT_EQ(found.value()->url, "https://updates.zembrola.invalid/top");
  EXPECT_EQ(found.value()->signature, "c2ln");
}

// Neither a matching platform entry nor a top-level package is present, so a newer version cannot
// be offered and check() fails.
TEST_F(Updates, ANewerVersionWithoutPackageFailsWithoutSayingNotFound) {
  Json m = {{"version", "3.2.0"},
            {"platforms", {{"windows-x86_64", {{"url", "https://updates.zembrola.invalid/win"}, {"signature", "d2lu"}}}}}};
  http->responses[kFeed] = testing::json(m.dump());
  auto found = make()->check();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "the update manifest offers version 3.2.0 but no package for linux-x86_64");
  EXPECT_EQ(found.error().find("not found"), std::string::npos);  // the page would say the server is missing
}

// The HTTPS rule is enforced on the package address during check(), before any download starts.
TEST_F(Updates, APackageAddressMustBeHttps) {
  Json m = manifest("3.2.0", "c2ln");
  m["platforms"]["linux-x86_64"]["url"] = "http://updates.zembrola.invalid/pkg";
  http->responses[kFeed] = testing::json(m.dump());
  auto found = make()->check();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "the update package address must use HTTPS: http://updates.zembrola.invalid/pkg");
}

// The four cases are malformed JSON, a JSON array, a version with a leading "v" that does not
// parse, and status 500. All four must read as fetch failures.
TEST_F(Updates, AnUnusableFeedIsAFetchFailure) {
  const std::vector<FakeResponse> feeds = {testing::json("{not json"), testing::json("[]"),
                                           testing::json(R"({"version":"v3.2.0"})"), testing::json("oops", 500)};
  for (const auto& feed : feeds) {
    http->responses[kFeed] = feed;
    auto found = make()->check();
    ASSERT_FALSE(found.ok());
    // rfind with a start position of 0 is a prefix test: it returns 0 only if the error begins
    // with kFetchFailedText followed by ": ".
    EXPECT_EQ(found.error().rfind(std::string(updater::kFetchFailedText) + ": ", 0), 0u) << found.error();
  }
  // With no responses stored, FakeHttp answers as if the server cannot be reached.
  http->responses.clear();  // unreachable
  auto unreachable = make()->check();
  ASSERT_FALSE(unreachable.ok());
  EXPECT_NE(unreachable.error().find("fetch"), std::string::npos);  // the page calls it a network failure
  EXPECT_NE(unreachable.error().find("error sending request"), std::string::npos);
}

TEST_F(Updates, AManifestNestedTooDeepIsAFormatFaultAndNotEchoed) {
  std::string deep;
  // This builds 100,000 nested objects, far beyond the 64-level limit named in the expected
  // message.
  for (int i = 0; i < 100'000; ++i) deep += R"({"a":)";
  deep += "1" + std::string(100'000, '}');
  // The deep value sits beside a valid version, so only the nesting can cause the rejection.
  http->responses[kFeed] = testing::json(R"({"version":"3.2.0","x":)" + deep + "}");
  auto found = make()->check();
  ASSERT_FALSE(found.ok());
  // The page reads "parse" as the format reason; nothing in it may read as a network failure.
  EXPECT_EQ(found.error(), "the update manifest cannot be parsed: JSON nested deeper than 64 levels");

  // The service must pass the updater's error text through unchanged.
  updater::UpdaterService service;
  const auto answer = service.check([this]() -> Outcome<std::shared_ptr<updater::Updater>> { return make(); });
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), found.error());
}

// The first endpoint has no response and fails. The second succeeds, so exactly two requests show
// the endpoints were tried in order and the search stopped at the first success.
TEST_F(Updates, TriesTheEndpointsInTurn) {
  settings.endpoints = {"https://a.zembrola.invalid/update/latest.json", kFeed};
  offer("3.2.0", package);
  auto found = make()->check();
  ASSERT_TRUE(found.ok() && found.value()) << (found.ok() ? "" : found.error());
  EXPECT_EQ(http->requests.size(), 2u);
}

// ---- download and verification -----------------------------------------------------------------

struct Trace {
  std::vector<std::string> events;
  // Each callback appends a text event. onChunk records only the chunk's own length and ignores
  // the total, so sizes and order compare as strings.
  updater::DownloadCallbacks callbacks() {
    updater::DownloadCallbacks c;
    c.onStart = [this](std::optional<std::uint64_t> total) {
      events.push_back("start " + (total ? std::to_string(*total) : std::string("none")));
    };
    c.onChunk = [this](std::uint64_t n, std::optional<std::uint64_t>) { events.push_back("chunk " + std::to_string(n)); };
    c.onFinish = [this] { events.push_back("finish"); };
    return c;
  }
};

TEST_F(Updates, InstallsAVerifiedPackageInBothSignatureForms) {
  for (bool legacy : {false, true}) {
    installer->installed.clear();
    // The 700 bytes are served in pieces of 300, 300 and 100.
    offer("3.2.0", package, {package.substr(0, 300), package.substr(300, 300), package.substr(600)});
    // This overwrites the feed that offer() wrote, so the signature takes the form under test.
    http->responses[kFeed] = testing::json(manifest("3.2.0", signatureOf(package, legacy)).dump());
    auto u = make();
    auto found = u->check();
    Trace trace;
    ASSERT_TRUE(u->downloadAndInstall(*found.value(), trace.callbacks()).ok());
    // Started carries the announced 700, each chunk reports its own size, and finish comes last.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"start 700", "chunk 300", "chunk 300", "chunk 100", "finish"}));
    EXPECT_EQ(installer->installed, std::vector<std::string>{package});
    const auto& request = http->requests.back();
    // The package request asks for application/octet-stream, unlike the feed request, which asks
    // for JSON.
    EXPECT_EQ(request.headers.at(0), (std::pair<std::string, std::string>{"accept", "application/octet-stream"}));
  }
}

TEST_F(Updates, NothingIsInstalledUnlessTheSignatureVerifies) {
  struct Case {
    std::string name, served, signature;
  };
  // The failures cover 701 served bytes against a signature of 700, a stranger's key, a signature
  // that is not base64, and base64 of text that is not a signature.
  const std::vector<Case> cases = {
      {"tampered", package + "!", signatureOf(package)},
      {"wrong key", package, base64::encode(strangers->sign(package))},
      {"not base64", package, "%%%"},
      {"not a signature", package, base64::encode("hello")},
  };
  for (const auto& c : cases) {
    http->responses[kFeed] = testing::json(manifest("3.2.0", c.signature).dump());
    // No headers are given, so no length is announced. The bytes are served in one piece.
    http->responses[kPackageUrl] = FakeResponse{200, {}, {c.served}, {}};
    auto u = make();
    auto found = u->check();
    Trace trace;
    const auto done = u->downloadAndInstall(*found.value(), trace.callbacks());
    ASSERT_FALSE(done.ok()) << c.name;
    EXPECT_EQ(done.error().rfind("signature verification failed: ", 0), 0u) << done.error();
    // The page maps the first matching keyword; nothing earlier in its table may match.
    for (const char* earlier : {"network", "fetch", "connection", "permission", "access"})
      EXPECT_EQ(done.error().find(earlier), std::string::npos) << done.error();
    EXPECT_EQ(trace.events.back(), "finish") << c.name;  // the whole package arrived first
    EXPECT_TRUE(installer->installed.empty()) << c.name;
  }
}

// A 404 fails before onStart runs, so the trace stays empty and the installer is never called.
TEST_F(Updates, AFailedDownloadNeverReachesVerification) {
  offer("3.2.0", package);
  http->responses[kPackageUrl] = FakeResponse{404, {}, {"<html>missing</html>"}, {}};
  auto u = make();
  auto found = u->check();
  Trace trace;
  const auto done = u->downloadAndInstall(*found.value(), trace.callbacks());
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error(), "download failed: the server answered status 404");
  EXPECT_TRUE(trace.events.empty());

  // Only the package response is erased; the feed stays. The same found offer is then retried and
  // fails at sending, with the URL in parentheses.
  http->responses.erase(kPackageUrl);
  const auto unreachable = u->downloadAndInstall(*found.value(), trace.callbacks());
  EXPECT_EQ(unreachable.error().rfind("download failed: error sending request for url (", 0), 0u);
  EXPECT_TRUE(installer->installed.empty());
}

TEST_F(Updates, OneUpdateAtATime) {
  // The test holds the single ticket. A second take fails for as long as the first one lives.
  auto held = updater::UpdateTicket::take();
  ASSERT_TRUE(held);
  EXPECT_FALSE(updater::UpdateTicket::take());
  offer("3.2.0", package);
  RecordingLines lines;
  // installUpdate still checks, which is one feed request, and then fails to take the ticket
  // before downloading.
  const auto answer = commands::installUpdate(provider(), lines, [] {});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error, "下载安装失败: an update is already in progress");
  EXPECT_TRUE(http->requests.size() == 1u);  // checked, but nothing downloaded
  // Dropping the held ticket lets the next take succeed.
  held.reset();
  EXPECT_TRUE(updater::UpdateTicket::take());
}

// ---- the page's updater calls -----------------------------------------------------------------

TEST_F(Updates, ServiceAnswersTheMetadataAndSendsTheEvents) {
  updater::UpdaterService service;
  auto factory = [this]() -> Outcome<std::shared_ptr<updater::Updater>> { return make(); };
  http->responses[kFeed] = testing::json(manifest("3.1.5", "x").dump());
  // The service turns "nothing newer" into JSON null rather than an error.
  EXPECT_EQ(service.check(factory).value(), Json(nullptr));

  // The package arrives as two pieces of 500 and 200 bytes.
  offer("3.2.0", package, {package.substr(0, 500), package.substr(500)});
  auto reply = service.check(factory);
  ASSERT_TRUE(reply.ok());
  const Json& meta = reply.value();
  EXPECT_EQ(meta["version"], "3.2.0");
  EXPECT_EQ(meta["currentVersion"], "3.1.5");
  EXPECT_EQ(meta["body"], "修复若干问题");
  EXPECT_EQ(meta["date"], "2026-12-01T00:00:00Z");
  EXPECT_EQ(meta["rawJson"]["version"], "3.2.0");
  // rid is the handle that downloadAndInstall uses to find the offer from this check.
  ASSERT_TRUE(meta["rid"].is_number_unsigned());

  std::vector<Json> events;
  auto done = service.downloadAndInstall(meta["rid"], [&](const Json& e) { events.push_back(e); });
  ASSERT_TRUE(done.ok()) << done.error();
  // The sequence is one Started event with the announced 700, one Progress event per piece (500,
  // then 200), and Finished with no data.
  EXPECT_EQ(events, (std::vector<Json>{{{"event", "Started"}, {"data", {{"contentLength", 700}}}},
                                       {{"event", "Progress"}, {"data", {{"chunkLength", 500}}}},
                                       {{"event", "Progress"}, {"data", {{"chunkLength", 200}}}},
                                       {{"event", "Finished"}}}));
  EXPECT_EQ(installer->installed.size(), 1u);

  // 999 names no offer from this service, so the call is refused with this message.
  EXPECT_EQ(service.downloadAndInstall(Json(999), [](const Json&) {}).error(), "no pending update has this resource id");
  auto held = updater::UpdateTicket::take();
  // While the test holds the ticket, the same rid is answered with kBusyText.
  EXPECT_EQ(service.downloadAndInstall(meta["rid"], [](const Json&) {}).error(), updater::kBusyText);
}

TEST_F(Updates, ServiceSendsANullLengthWhenNoneIsAnnounced) {
  updater::UpdaterService service;
  auto factory = [this]() -> Outcome<std::shared_ptr<updater::Updater>> { return make(); };
  // "seven hundred" cannot be read as a number, so no length is known.
  offer("3.2.0", package, {package}, {{"content-length", "seven hundred"}});
  auto meta = service.check(factory).value();
  std::vector<Json> events;
  ASSERT_TRUE(service.downloadAndInstall(meta["rid"], [&](const Json& e) { events.push_back(e); }).ok());
  EXPECT_EQ(events.at(0), (Json{{"event", "Started"}, {"data", {{"contentLength", nullptr}}}}));
}

// Only the latest check's offer stays, without its notes or manifest; an install under way keeps
// its own offer while later checks replace the pending one.
TEST_F(Updates, ServiceKeepsOnlyTheLatestOfferAndNotItsNotes) {
  updater::UpdaterService service;
  auto factory = [this]() -> Outcome<std::shared_ptr<updater::Updater>> { return make(); };
  Json big = manifest("3.2.0", signatureOf(package));
  // 1 MiB of notes makes any kept copy of the notes or the manifest show up in the heap
  // measurement.
  big["notes"] = std::string(1 << 20, 'n');
  http->responses[kFeed] = testing::json(big.dump());
  http->responses[kPackageUrl] = FakeResponse{200, {}, {package}, {}};

  const auto first = service.check(factory).value()["rid"];
  // mallinfo2().uordblks is glibc's count of heap bytes in use. This baseline is taken after the
  // first offer exists.
  const std::size_t inUse = mallinfo2().uordblks;
  Json last;
  // Forty further checks each replace the pending offer, and every reply still carries the full
  // notes.
  for (int i = 0; i < 40; ++i) last = service.check(factory).value();
  EXPECT_EQ(last["body"].get<std::string>().size(), std::size_t{1} << 20);  // the page still gets them
  // Dropping the last reply keeps its own 1 MiB body out of the measurement.
  last = nullptr;
  // Forty offers with 1 MiB of notes each, kept with their manifests, would hold 80 MiB.
  EXPECT_LT(static_cast<double>(mallinfo2().uordblks), static_cast<double>(inUse) + (8 << 20));

  // The first rid was replaced by later checks, so it no longer names a pending offer.
  EXPECT_EQ(service.downloadAndInstall(first, [](const Json&) {}).error(), "no pending update has this resource id");
  const auto latest = service.check(factory).value()["rid"];
  bool checkedDuringInstall = false;
  // A check runs inside the Started event, replacing the pending offer mid-install. The install
  // must still finish with the offer it began with.
  auto done = service.downloadAndInstall(latest, [&](const Json& event) {
    if (event["event"] != "Started") return;
    checkedDuringInstall = service.check(factory).ok();
  });
  EXPECT_TRUE(done.ok()) << done.error();
  EXPECT_TRUE(checkedDuringInstall);
  EXPECT_EQ(installer->installed, std::vector<std::string>{package});
}

// An HTTP client that holds every request until it is let go.
class HeldHttp final : public http::Client {
 public:
  // Wraps the fixture's FakeHttp. After release(), every request is passed through to it.
  explicit HeldHttp(std::shared_ptr<FakeHttp> inner) : m_inner(std::move(inner)) {}
  // The arrival is counted and waiters are woken before the request blocks until release. The lock
  // is dropped before forwarding, so forwarded requests do not hold the mutex.
  std::optional<http::Error> get(const http::Request& request, const http::Handlers& handlers) override {
    std::unique_lock lock(m_mutex);
    ++m_arrived;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
    lock.unlock();
    return m_inner->get(request, handlers);
  }
  // Waits up to 30 seconds for `count` arrivals. It returns false on timeout, so a missing request
  // fails the test instead of hanging it.
  bool waitForArrivals(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_arrived >= count; });
  }
  // Once set, the released flag stays set, so every later request passes straight through.
  void release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::shared_ptr<FakeHttp> m_inner;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_arrived = 0;
  bool m_released = false;
};

TEST_F(Updates, ChecksWhileOneRunsJoinItAndHoldNoThread) {
  offer("3.2.0", package);
  auto held = std::make_shared<HeldHttp>(http);
  updater::UpdaterService service;
  // Each updater built here uses the holding client, so the first check blocks inside its feed
  // request.
  auto factory = [&]() -> Outcome<std::shared_ptr<updater::Updater>> {
    return updater::Updater::create(settings, *SemVer::parse("3.1.5"), held, installer, "linux-x86_64");
  };
  std::mutex answersMutex;
  std::vector<Json> answers;
  // Answers may arrive from the first thread, so they are stored under a lock. A failure is kept
  // as its error text.
  auto record = [&](const Outcome<Json>& outcome) {
    std::lock_guard lock(answersMutex);
    answers.push_back(outcome ? outcome.value() : Json(outcome.error()));
  };
  // The first check runs on its own thread because it will block in HeldHttp.
  std::thread first([&] { service.checkOrJoin(factory, record); });
  // This waits until the request is in flight, so the following fifteen calls find a check already
  // running.
  ASSERT_TRUE(held->waitForArrivals(1));
  for (int i = 0; i < 15; ++i) service.checkOrJoin(factory, record);  // each returns at once, unanswered
  {
    std::lock_guard lock(answersMutex);
    EXPECT_TRUE(answers.empty());
  }
  held->release();
  // Once the thread has joined, all sixteen answers have been delivered by that single check.
  first.join();
  ASSERT_EQ(answers.size(), 16u);
  // Every joined caller receives the identical reply, including the same rid.
  for (const Json& answer : answers) EXPECT_EQ(answer, answers.front());
  EXPECT_EQ(answers.front()["version"], "3.2.0");
  EXPECT_EQ(http->requests.size(), 1u);  // one check made for all of them

  // The next caller, after the answers, starts a check of its own.
  service.checkOrJoin(factory, record);
  // The answer is recorded before checkOrJoin returns, since the count is already 17.
  EXPECT_EQ(answers.size(), 17u);
  // The new check produced a new offer with its own rid.
  EXPECT_NE(answers.back()["rid"], answers.front()["rid"]);
}

// ---- install_update's lines --------------------------------------------------------------------

TEST_F(Updates, InstallUpdateWritesEachPieceAloneThenRestarts) {
  offer("3.2.0", package, {package.substr(0, 300), package.substr(300, 300), package.substr(600)});
  RecordingLines lines;
  bool restarted = false;
  // The restart callback only sets a flag, so the test can observe the restart without ending.
  const auto answer = commands::installUpdate(provider(), lines, [&] { restarted = true; });
  EXPECT_FALSE(answer);  // never answered: the restart ends the program
  EXPECT_TRUE(restarted);
  // The expected lines are one for the found version, one per chunk as chunk size over announced
  // total (300, 300, 100 over 700), the download-complete line, and then the line before restart.
  EXPECT_EQ(lines.outLines, (std::vector<std::string>{"[install_update] 发现更新: 3.2.0",
                                                      "[install_update] 下载进度: 300/700",
                                                      "[install_update] 下载进度: 300/700",
                                                      "[install_update] 下载进度: 100/700",
                                                      "[install_update] 下载完成",
                                                      "[install_update] 更新安装完成，准备重启应用"}));
  EXPECT_TRUE(lines.errLines.empty());
}

TEST_F(Updates, InstallUpdateShowsZeroWithoutAReadableLength) {
  // Each header set is either missing, negative or in exponent form. None is a readable length, so
  // the total shows as 0.
  for (const auto& headers : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"x-other", "1"}}, {{"content-length", "-700"}}, {{"content-length", "7e2"}}}) {
    // Pieces of 400 and 300 bytes give the second and third output lines.
    offer("3.2.0", package, {package.substr(0, 400), package.substr(400)}, headers);
    RecordingLines lines;
    (void)commands::installUpdate(provider(), lines, [] {});
    ASSERT_GE(lines.outLines.size(), 3u);
    EXPECT_EQ(lines.outLines[1], "[install_update] 下载进度: 400/0");
    EXPECT_EQ(lines.outLines[2], "[install_update] 下载进度: 300/0");
  }
}

TEST_F(Updates, InstallUpdateFailureLinesAndAnswersCarryTheSameText) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::vector<std::string> out;
    std::string answer;
  };
  const std::string found = "[install_update] 发现更新: 3.2.0";
  // "no endpoint" fails while obtaining the updater. "unreachable" leaves its answer empty, so
  // only the line rules apply. "tampered" shows 701/700 because offer() announced 700 but 701
  // bytes arrive.
  const std::vector<Case> cases = {
      {"no endpoint", [&] { settings.endpoints.clear(); }, {}, "获取更新器失败: the updater settings give no endpoint"},
      {"unreachable", [&] { http->responses.clear(); }, {}, ""},
      {"tampered",
       [&] {
         offer("3.2.0", package);
         // Only the pieces are replaced; offer()'s content-length of 700 is kept.
         http->responses[kPackageUrl].pieces = {package + "!"};
       },
       {found, "[install_update] 下载进度: 701/700", "[install_update] 下载完成"},
       "下载安装失败: signature verification failed: the package does not match its signature"},
      {"status 404",
       [&] {
         offer("3.2.0", package);
         // The 404 fails before the first chunk, so only the found line is written.
         http->responses[kPackageUrl] = FakeResponse{404, {}, {"missing"}, {}};
       },
       {found},
       "下载安装失败: download failed: the server answered status 404"},
      {"not installable",
       [&] {
         offer("3.2.0", package);
         installer->failure = "install failed: the package is not an x86-64 ELF executable";
       },
       {found, "[install_update] 下载进度: 700/700", "[install_update] 下载完成"},
       "下载安装失败: install failed: the package is not an x86-64 ELF executable"},
  };
  for (const auto& c : cases) {
    // Each case runs SetUp again to restore the settings an earlier case cleared. The shared HTTP
    // and installer objects are reset on the next two lines instead.
    SetUp();
    http->responses.clear();
    installer->failure.reset();
    c.arrange();
    RecordingLines lines;
    // No failing case may restart the program.
    const auto answer = commands::installUpdate(provider(), lines, [] { FAIL() << "restarted"; });
    ASSERT_TRUE(answer) << c.name;
    ASSERT_FALSE(answer->ok) << c.name;
    // An empty expected answer skips the exact comparison and leaves only the rule that the error
    // line repeats the answer.
    if (!c.answer.empty()) EXPECT_EQ(answer->error, c.answer) << c.name;
    EXPECT_EQ(lines.outLines, c.out) << c.name;
    ASSERT_EQ(lines.errLines.size(), 1u) << c.name;
    // Every failure writes exactly one error line, the answer's text after the command's prefix.
    EXPECT_EQ(lines.errLines[0], "[install_update] " + answer->error) << c.name;
  }
}

TEST_F(Updates, InstallUpdateWithNothingNewerWritesNothing) {
  // Both an equal version and a 204 mean nothing newer.
  for (const FakeResponse& feed : {testing::json(manifest("3.1.5", "x").dump()), testing::json("", 204)}) {
    http->responses[kFeed] = feed;
    RecordingLines lines;
    const auto answer = commands::installUpdate(provider(), lines, [] {});
    ASSERT_TRUE(answer);
    // "Nothing newer" comes back as an answer with this message and writes no lines at all.
    EXPECT_EQ(answer->error, "没有可用的更新");
    EXPECT_TRUE(lines.outLines.empty());
    EXPECT_TRUE(lines.errLines.empty());
  }
}

TEST_F(Updates, InstallUpdateReportsACheckFailure) {
  // A body of a single "{" cannot be parsed, so the check fails and install_update reports that
  // failure.
  http->responses[kFeed] = testing::json("{", 200);
  RecordingLines lines;
  const auto answer = commands::installUpdate(provider(), lines, [] {});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error.rfind("检查更新失败: Could not fetch a valid release JSON from the remote: ", 0), 0u);
  EXPECT_EQ(lines.errLines, std::vector<std::string>{"[install_update] " + answer->error});
}

}  // namespace
}  // namespace zembrola
