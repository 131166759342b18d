// The access list of window `main`, the refusal text, and the file service's scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "core/access.h"
#include "core/shell_services.h"
#include "fake_app.h"

namespace zembrola {
namespace {

using testing::FakeApp;
using testing::RecordingResponder;

// Resolves the main capability on first use and hands every test in this file the same authority.
const AccessAuthority& authority() {
  static const AccessAuthority a = AccessAuthority::resolve(mainCapability());
  return a;
}

// The origin the allowing tests call from: both labels "main" and the flag set.
// OnlyWindowMainShowingTheEmbeddedPage shows that other labels, or the flag cleared, are refused.
const CallOrigin kOurPage{"main", "main", true};

// Sums the entries over all wire names. The 108 entries exceed the 105 names by three, and two of
// the names holding more than one entry are checked here.
TEST(AccessList, HoldsTheResolvedNamesAndEntries) {
  size_t entries = 0;
  for (const auto& [wire, list] : authority().allowedCommands()) entries += list.size();
  EXPECT_EQ(authority().allowedCommands().size(), 105u);
  EXPECT_EQ(entries, 108u);
  EXPECT_EQ(authority().allowedCommands().at("plugin:dialog|save").size(), 2u);
  EXPECT_EQ(authority().allowedCommands().at("plugin:updater|check").size(), 2u);
  EXPECT_TRUE(authority().deniedCommands().empty());
}

// Groups the wire names by service. The per-service counts below add up to 105, matching the total
// name count above.
TEST(AccessList, CommandsPerService) {
  std::map<std::string, int> perService;
  for (const auto& [wire, list] : authority().allowedCommands()) {
    // rfind with position 0 only compares at the start, so this is a starts-with test for
    // "plugin:".
    ASSERT_EQ(wire.rfind("plugin:", 0), 0u) << wire;
    // For "plugin:dialog|save" the '|' sits at index 13, so substr(7, 6) yields "dialog".
    perService[wire.substr(7, wire.find('|') - 7)]++;
  }
  const std::map<std::string, int> expected = {
      {"app", 5},   {"clipboard-manager", 2}, {"dialog", 5}, {"event", 4},  {"fs", 7},
      {"image", 5}, {"menu", 22},             {"path", 8},   {"resources", 1}, {"shell", 1},
      {"tray", 11}, {"updater", 4},           {"webview", 4}, {"window", 26}};
  EXPECT_EQ(perService, expected);
  // Every entry in the list must be local, limited to window "main", carry no webview list and
  // have no scope id.
  for (const auto& [wire, list] : authority().allowedCommands()) {
    for (const auto& e : list) {
      EXPECT_TRUE(e.local);
      EXPECT_EQ(e.windows, std::vector<std::string>{"main"});
      EXPECT_TRUE(e.webviews.empty());
      EXPECT_FALSE(e.scopeId.has_value());
    }
  }
}

class Passes : public ::testing::TestWithParam<std::string> {};
// Each name listed below must pass the check when called from kOurPage.
TEST_P(Passes, FromOurPage) { EXPECT_TRUE(authority().allows(GetParam(), kOurPage)) << GetParam(); }
INSTANTIATE_TEST_SUITE_P(Wires, Passes,
                         ::testing::Values("plugin:dialog|save", "plugin:fs|write_file", "plugin:dialog|message",
                                           "plugin:dialog|confirm", "plugin:updater|check",
                                           "plugin:updater|download_and_install", "plugin:shell|open",
                                           "plugin:app|version", "plugin:app|name", "plugin:fs|read_text_file",
                                           "plugin:clipboard-manager|read_text",
                                           "plugin:clipboard-manager|write_text", "plugin:window|title",
                                           "plugin:path|join", "plugin:event|listen"));

class Refused : public ::testing::TestWithParam<std::string> {};
// Refused names include services and commands absent from the list, plus near misses that differ
// only by letter case, a trailing space, an extra "core:" part or a missing "plugin:" prefix. Wire
// names are therefore compared exactly.
TEST_P(Refused, EvenFromOurPage) { EXPECT_FALSE(authority().allows(GetParam(), kOurPage)) << GetParam(); }
INSTANTIATE_TEST_SUITE_P(Wires, Refused,
                         ::testing::Values("plugin:process|restart", "plugin:shell|execute", "plugin:opener|open_url",
                                           "plugin:fs|read_file", "plugin:fs|mkdir", "plugin:fs|remove",
                                           "plugin:clipboard-manager|read_image", "plugin:Dialog|save",
                                           "plugin:dialog|Save", "PLUGIN:dialog|save", "plugin:dialog|save ",
                                           "plugin:core:app|version", "plugin:window|set_title", "plugin:http|fetch",
                                           "get_app_version"));

// A window label other than exactly "main" is refused, including one that merely starts with it,
// and so is the main origin with the flag cleared.
TEST(AccessList, OnlyWindowMainShowingTheEmbeddedPage) {
  EXPECT_FALSE(authority().allows("plugin:dialog|save", CallOrigin{"other", "other", true}));
  EXPECT_FALSE(authority().allows("plugin:dialog|save", CallOrigin{"mainx", "mainx", true}));
  EXPECT_FALSE(authority().allows("plugin:dialog|save", CallOrigin{"main", "main", false}));
}

TEST(AccessList, RefusalTextNamesTheWire) {
  EXPECT_EQ(notAllowedText("plugin:process|restart"), "Command plugin:process|restart not allowed by ACL");
}

// Each case starts again from mainCapability, so only one fault is present per resolution. The
// faults are an unknown permission, a permission without a colon and an empty window label.
TEST(AccessList, WrongIdentifiersFailTheResolution) {
  AccessCapability c = mainCapability();
  c.permissions.push_back("fs:allow-everything");
  EXPECT_THROW(AccessAuthority::resolve(c), AccessDataError);
  c = mainCapability();
  c.permissions.push_back("nocolon");
  EXPECT_THROW(AccessAuthority::resolve(c), AccessDataError);
  c = mainCapability();
  c.windows = {""};
  EXPECT_THROW(AccessAuthority::resolve(c), AccessDataError);
}

// Matching is case-sensitive and covers the whole label: '*' takes any run of characters and '?'
// exactly one. So "m?in" matches "main" but not "mainn".
TEST(LabelPattern, Globs) {
  EXPECT_TRUE(labelMatches("main", "main"));
  EXPECT_FALSE(labelMatches("main", "Main"));
  EXPECT_TRUE(labelMatches("ma*", "main"));
  EXPECT_TRUE(labelMatches("m?in", "main"));
  EXPECT_FALSE(labelMatches("m?in", "mainn"));
}

// Service calls through the check.
struct ServiceCall {
  // Each ServiceCall gets a fresh FakeApp, so the dialog requests, messages and opened addresses
  // it records start empty.
  std::shared_ptr<FakeApp> app = std::make_shared<FakeApp>();
  ServiceTable services;
  InlineTaskRunner runtime;
  ServiceCall() { registerShellServices(services); }

  // The reply is read right after handleServiceCall returns, so the runner must have finished the
  // work by then. Exactly one reply is expected per call.
  CommandReply run(const std::string& wire, CommandBody body, Json headers = Json::object(),
                   CallOrigin origin = kOurPage) {
    auto responder = std::make_shared<RecordingResponder>();
    CommandRequest r = testing::makeRequest(wire, std::move(body), app, responder);
    r.headers = std::move(headers);
    handleServiceCall(authority(), services, runtime, std::move(r), origin);
    EXPECT_EQ(responder->replies.size(), 1u) << wire;
    // at(0) throws when no reply was recorded, so a missing reply also stops the test after the
    // EXPECT above has reported it.
    return responder->replies.at(0);
  }
};

// Both a name absent from the list and an allowed name from an origin with the flag cleared get
// the refusal text, and no save dialog is requested.
TEST(ServiceCalls, RefusedBeforeAnyServiceRuns) {
  ServiceCall s;
  const CommandReply r = s.run("plugin:process|restart", CommandBody::fromJson(Json::object()));
  EXPECT_EQ(r.error, "Command plugin:process|restart not allowed by ACL");
  const CommandReply other = s.run("plugin:dialog|save", CommandBody::fromJson({{"options", nullptr}}),
                                   Json::object(), CallOrigin{"main", "main", false});
  EXPECT_EQ(other.error, "Command plugin:dialog|save not allowed by ACL");
  EXPECT_TRUE(s.app->dialogsFake.saveRequests.empty());
}

TEST(ServiceCalls, AllowedButNotBuiltSaysSo) {
  ServiceCall s;
  // This name is allowed by the list, yet the call answers that it is not available rather than
  // giving the refusal text.
  EXPECT_EQ(s.run("plugin:updater|check", CommandBody::fromJson(Json::object())).error,
            "plugin:updater|check is not available in this build");
}

TEST(ServiceCalls, AppVersionAndName) {
  ServiceCall s;
  // Replies carry JSON text, so string results arrive with their quotes.
  EXPECT_EQ(s.run("plugin:app|version", {}).json, "\"3.1.5\"");
  EXPECT_EQ(s.run("plugin:app|name", {}).json, "\"Zembrola\"");
}

// The reply is "null" because the fake's answer is cleared. Non-string extensions are dropped, and
// so are the filter with a numeric name and the "junk" element. That leaves two filters, and "All"
// keeps its empty extension list.
TEST(ServiceCalls, SaveDialogReadsSettingsTolerantly) {
  ServiceCall s;
  s.app->dialogsFake.answer = std::nullopt;
  Json options = {{"defaultPath", "bets 2024.xlsx"},
                  {"filters", Json::array({Json{{"name", "Excel"}, {"extensions", {"xlsx", 3, nullptr, "xls"}}},
                                           Json{{"name", 7}, {"extensions", {"x"}}}, Json("junk"),
                                           Json{{"name", "All"}, {"extensions", Json::array()}}})}};
  EXPECT_EQ(s.run("plugin:dialog|save", CommandBody::fromJson({{"options", options}})).json, "null");
  ASSERT_EQ(s.app->dialogsFake.saveRequests.size(), 1u);
  const SaveDialogRequest& req = s.app->dialogsFake.saveRequests[0];
  EXPECT_EQ(req.proposedName, "bets 2024.xlsx");
  ASSERT_EQ(req.filters.size(), 2u);
  EXPECT_EQ(req.filters[0].extensions, (std::vector<std::string>{"xlsx", "xls"}));
  EXPECT_TRUE(req.filters[1].extensions.empty());
}

TEST(ServiceCalls, MessageAndConfirm) {
  ServiceCall s;
  // The message text, markup included, reaches the dialog unchanged. Confirm answers with the
  // fake's confirmAnswer, and both texts are recorded in call order.
  EXPECT_EQ(s.run("plugin:dialog|message", CommandBody::fromJson({{"message", "<b>1</b>"}})).json, "null");
  s.app->dialogsFake.confirmAnswer = false;
  EXPECT_EQ(s.run("plugin:dialog|confirm", CommandBody::fromJson({{"message", "sure?"}})).json, "false");
  EXPECT_EQ(s.app->dialogsFake.messages, (std::vector<std::string>{"<b>1</b>", "sure?"}));
}

const std::pair<std::string, bool> kOpenExamples[] = {
    {"https://example.com/x", true}, {"http://a.b", true},     {"mailto:me@example.com", true},
    {"tel:12345", true},             {"https://", false},      {"https://a", false},
    {"file:///etc/passwd", false},   {"/usr/bin/x", false},    {"javascript:alert(1)", false},
    {"HTTPS://a.b", false},          {" https://a.b", false}};

class ShellOpen : public ::testing::TestWithParam<std::pair<std::string, bool>> {};
TEST_P(ShellOpen, OnlyWebMailAndPhoneAddresses) {
  EXPECT_EQ(shellOpenAllowed(GetParam().first), GetParam().second) << GetParam().first;
}
INSTANTIATE_TEST_SUITE_P(Addresses, ShellOpen, ::testing::ValuesIn(kOpenExamples));

// The address test against the regular expression it replaces. The expression's recursive matcher
// overflows the stack on long inputs, so it is run on at most the first kWholeUpTo bytes: the
// pattern has no end anchor and its shortest match is the prefix plus two characters (ten bytes at
// most), so a match of the whole address exists exactly when one of that prefix does.
bool byTheExpression(const std::string& address) {
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)", std::regex::ECMAScript);
  constexpr std::size_t kWholeUpTo = 2000;
  return std::regex_search(address.substr(0, kWholeUpTo), pattern);
}

TEST(ShellOpenAddress, AnswersAsTheExpressionOnTheExamplesAndGeneratedAddresses) {
  // Checks first that the expression agrees with the fixed table, so a later disagreement can only
  // come from generated input.
  for (const auto& [address, expected] : kOpenExamples) ASSERT_EQ(byTheExpression(address), expected) << address;

  // Starts near each scheme, then bytes where the answer turns: word characters, line ends (the
  // bytes of U+2028 and U+2029 are not line ends to a byte-wise "."), NUL, spaces, punctuation.
  const std::vector<std::string> starts = {"",        "mailto:", "mailto",  "Mailto:", "tel:",   "tel",
                                           "tel:/",   "http://", "https://", "http:/",  "https:", "httpss://",
                                           "HTTP://", " tel:",   "ftp://",  "https://https://"};
  const std::vector<std::string> pieces = {"a", "Z", "0", "_", "\n", "\r", std::string(1, '\0'), " ", ".", "/", "@",
                                           "-", ":", "\t", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xC3\xA9", "\xFF"};
  const std::vector<std::size_t> lengths = {0, 1, 2, 3, 5, 40, 30'000, 100'000};
  // A fixed seed makes the 3000 rounds repeat exactly, and a failure names its round.
  std::mt19937 random(20260526);
  // Each round takes a start, adds 0 to 6 single pieces, then repeats one piece up to a length
  // drawn from the list. The lengths 30,000 and 100,000 exceed kWholeUpTo, so the truncation in
  // byTheExpression is exercised.
  for (int round = 0; round < 3000; ++round) {
    std::string address = starts[random() % starts.size()];
    // A few pieces one at a time, then a tail of one piece repeated up to the length.
    for (std::size_t n = random() % 7; n > 0; --n) address += pieces[random() % pieces.size()];
    const std::size_t length = lengths[random() % lengths.size()];
    const std::string tail = pieces[random() % pieces.size()];
    while (address.size() < length) address += tail;
    // Only the first 24 bytes are printed, since an address can reach 100,000 bytes.
    ASSERT_EQ(shellOpenAllowed(address), byTheExpression(address))
        << "round " << round << ", " << address.size() << " bytes, starting " << ::testing::PrintToString(address.substr(0, 24));
  }
}

// The address with a space is allowed and opened as given. The file address is refused with an
// error naming it, so the opener records only the first.
TEST(ServiceCalls, ShellOpenHandsTheAddressToTheOpenerOnce) {
  ServiceCall s;
  EXPECT_EQ(s.run("plugin:shell|open", CommandBody::fromJson({{"path", "https://example.com/a b"}})).json, "null");
  EXPECT_EQ(s.run("plugin:shell|open", CommandBody::fromJson({{"path", "file:///etc"}})).error,
            "address not allowed to open: file:///etc");
  EXPECT_EQ(s.app->openerFake.opened, (std::vector<std::string>{"https://example.com/a b"}));
}

TEST(ServiceCalls, Clipboard) {
  ServiceCall s;
  // Reading before anything has been written fails. After a write, the text comes back as a JSON
  // string with its non-ASCII characters intact.
  EXPECT_FALSE(s.run("plugin:clipboard-manager|read_text", {}).ok);
  EXPECT_EQ(s.run("plugin:clipboard-manager|write_text", CommandBody::fromJson({{"text", "号码"}})).json, "null");
  EXPECT_EQ(s.run("plugin:clipboard-manager|read_text", {}).json, "\"号码\"");
}

// The file service writes only where the save dialog pointed, and replaces the file whole.
class FileScopeTest : public ::testing::Test {
 protected:
  // The directory name carries the process id so concurrent test processes do not share it. The
  // target name holds non-ASCII characters and a space, so encode() must escape them.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zembrola-scope-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    target = (dir / "报表 1.xlsx").string();
  }
  // Removes the directory and everything written into it after each test.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Sends the path percent-encoded in the "path" header and the contents as a byte body, which is
  // the form the file service accepts.
  CommandReply write(const std::string& encodedPath, Bytes bytes) {
    return s.run("plugin:fs|write_file", CommandBody::fromBytes(std::move(bytes)), Json{{"path", encodedPath}});
  }
  // Keeps ASCII letters, digits and "/.-_" and writes every other byte as "%" plus two uppercase
  // hex digits. A space becomes "%20", and each byte of a multi-byte UTF-8 character is escaped on
  // its own. buf holds the '%', two digits and the terminating NUL.
  static std::string encode(const std::string& p) {
    std::string out;
    for (unsigned char c : p) {
      if (isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') out += static_cast<char>(c);
      else {
        char buf[4];
        snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
      }
    }
    return out;
  }
  // Reads the file whole as bytes. A missing file yields an empty string.
  std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ServiceCall s;
  std::filesystem::path dir;
  std::string target;
};

// Before the save dialog has answered, even the target is forbidden. After the dialog returns it,
// that exact path may be written, and each write replaces the content. A sibling in the same
// folder stays forbidden, so the grant covers the one path, not its folder.
TEST_F(FileScopeTest, OnlyTheGrantedPath) {
  EXPECT_EQ(write(encode(target), {'a'}).error, "forbidden path: " + target);
  EXPECT_FALSE(std::filesystem::exists(target));

  s.app->dialogsFake.answer = target;
  EXPECT_EQ(s.run("plugin:dialog|save", CommandBody::fromJson({{"options", Json::object()}})).json,
            Json(target).dump());
  EXPECT_TRUE(write(encode(target), {'n', 'e', 'w'}).ok);
  EXPECT_EQ(read(target), "new");
  EXPECT_TRUE(write(encode(target), {'2'}).ok);  // replaced whole, not appended or overlaid
  EXPECT_EQ(read(target), "2");

  const std::string sibling = (dir / "other.xlsx").string();
  EXPECT_EQ(write(encode(sibling), {'x'}).error, "forbidden path: " + sibling);
}

// Grants the target directly, then sends malformed requests. Each is refused with its own text: an
// escaped NUL, a relative path, a cut escape, JSON contents, and no headers at all. None of them
// creates the file.
TEST_F(FileScopeTest, RefusesNulRelativeAndBadBodies) {
  s.app->fileScope().allow(target);
  EXPECT_EQ(write(encode(target) + "%00x", {'x'}).error, "the file path contains a NUL byte");
  EXPECT_EQ(write("relative/path.xlsx", {'x'}).error, "the file path is not absolute");
  EXPECT_EQ(write("%E4%", {'x'}).error, "the file path header is not valid percent-encoded UTF-8");
  EXPECT_EQ(s.run("plugin:fs|write_file", CommandBody::fromJson({{"contents", "x"}}), Json{{"path", encode(target)}}).error,
            "the file contents must be sent as a byte body");
  EXPECT_EQ(s.run("plugin:fs|write_file", CommandBody::fromBytes({'x'})).error, "the file path header is missing");
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace zembrola
