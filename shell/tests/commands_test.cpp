// The native commands through the dispatcher: argument reading and rejection texts, and each
// command's work against temporary folders, a recording opener and local servers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/install_update.h"
#include "commands/register.h"
#include "core/access.h"
#include "core/day_store.h"
#include "core/dispatcher.h"
#include "core/oserror.h"
#include "core/shell_services.h"
#include "fake_app.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::FakeApp;
using testing::RecordingResponder;
using testing::TempDir;

// Records each line written to the out and err streams, in order.
struct RecordingLines final : commands::LineSink {
  std::vector<std::string> outLines, errLines;
  void out(const std::string& line) override { outLines.push_back(line); }
  void err(const std::string& line) override { errLines.push_back(line); }
};

// Builds a command table with native dependencies. The HTTP client factory captures this and reads
// caFile and stallSeconds only when a client is made, so changing them before a call affects that
// call. The installer factory returns a null pointer, and the day store lives in its own temporary
// folder.
struct Fixture {
  CommandTable table;
  ServiceTable services;
  std::shared_ptr<FakeApp> app = std::make_shared<FakeApp>();
  std::shared_ptr<RecordingLines> lines = std::make_shared<RecordingLines>();
  std::optional<std::string> caFile;
  long stallSeconds = 60;
  TempDir storeFolder;

  Fixture() {
    NativeDeps deps;
    deps.makeHttpClient = [this](bool httpsOnly) {
      http::Options options;
      options.httpsOnly = httpsOnly;
      options.caFile = caFile;
      options.stallSeconds = stallSeconds;
      // The static empty table outlives every client, so the pointer stays valid after the factory
      // returns.
      static const proxy::ProxyTable none;
      options.proxies = &none;
      // Environment lookups always return nothing, so the host's environment plays no part in how
      // the client is set up.
      options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
      return http::makeCurlClient(options);
    };
    deps.makeInstaller = [](const std::shared_ptr<AppHandle>&) { return std::shared_ptr<updater::Installer>(); };
    deps.lines = lines;
    deps.target = "linux-x86_64";
    deps.dayStore = std::make_shared<days::DayStore>(storeFolder.path().string());
    registerNativeCommandsWith(table, services, deps);
  }

  // Runs one command inline with a fresh responder. invoke_handler must report true, and exactly
  // one reply is expected. An empty CommandReply is returned when none arrived, so the test can
  // continue.
  CommandReply call(const std::string& name, CommandBody body) {
    auto responder = std::make_shared<RecordingResponder>();
    InlineTaskRunner runtime;
    EXPECT_TRUE(invoke_handler(table, runtime, testing::makeRequest(name, std::move(body), app, responder)));
    EXPECT_EQ(responder->replies.size(), 1u) << name;
    return responder->replies.empty() ? CommandReply{} : responder->replies.front();
  }
  CommandReply call(const std::string& name, const Json& args) { return call(name, CommandBody::fromJson(args)); }
};

// Calls that wait on the user, the system or the day store run on workers of their own, so that
// however many of them wait, the quick calls are still answered.
class Lanes : public ::testing::TestWithParam<std::pair<const char*, TaskLane>> {};

// The recording runner keeps each chosen lane and drops the task, so no command actually runs.
// Each call must spawn exactly one task on the expected lane. Names starting "plugin:" go through
// the access check from the main origin; the others go through the command table.
TEST_P(Lanes, EachCallRunsOnTheWorkersOfItsKindOfWait) {
  Fixture f;
  registerBuiltinCommands(f.table);
  registerShellServices(f.services);
  struct Recorder final : TaskRunner {
    std::vector<TaskLane> lanes;
    void spawn(std::function<void()>, TaskLane lane) override { lanes.push_back(lane); }
  } runtime;
  const std::string name = GetParam().first;
  CommandRequest request = testing::makeRequest(name, CommandBody::fromJson(Json::object()), f.app,
                                                std::make_shared<RecordingResponder>());
  if (name.rfind("plugin:", 0) == 0)
    handleServiceCall(AccessAuthority::resolve(mainCapability()), f.services, runtime, std::move(request),
                      CallOrigin{"main", "main", true});
  else
    ASSERT_TRUE(invoke_handler(f.table, runtime, std::move(request)));
  EXPECT_EQ(runtime.lanes, std::vector<TaskLane>{GetParam().second}) << name;
}

// Plain replies, writes and messages use Quick; save dialogs use UserWait; downloads, updates and
// openers use SystemWait; and every day_store_ command uses Store.
INSTANTIATE_TEST_SUITE_P(
    Calls, Lanes,
    ::testing::Values(std::pair{"get_app_version", TaskLane::Quick}, std::pair{"write_file", TaskLane::Quick},
                      std::pair{"plugin:clipboard-manager|write_text", TaskLane::Quick},
                      std::pair{"plugin:dialog|message", TaskLane::Quick},
                      std::pair{"show_save_dialog", TaskLane::UserWait}, std::pair{"plugin:dialog|save", TaskLane::UserWait},
                      std::pair{"download_file", TaskLane::SystemWait}, std::pair{"install_update", TaskLane::SystemWait},
                      std::pair{"open_folder", TaskLane::SystemWait}, std::pair{"open_external_link", TaskLane::SystemWait},
                      std::pair{"plugin:shell|open", TaskLane::SystemWait},
                      std::pair{"plugin:updater|check", TaskLane::SystemWait},
                      std::pair{"plugin:updater|download_and_install", TaskLane::SystemWait},
                      std::pair{"day_store_open", TaskLane::Store}, std::pair{"day_store_load", TaskLane::Store},
                      std::pair{"day_store_bets", TaskLane::Store}, std::pair{"day_store_save", TaskLane::Store},
                      std::pair{"day_store_remove", TaskLane::Store},
                      std::pair{"day_store_keep_copy", TaskLane::Store}));

struct RejectionCase {
  const char* command;
  const char* body;  // JSON text, or "bytes" for a byte body
  const char* expected;
};

class Rejections : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(Rejections, NameTheKeyTheCommandAndTheFault) {
  const auto& c = GetParam();
  Fixture f;
  // "bytes" stands for a three-byte byte body; any other text is parsed as the JSON body.
  const CommandBody body = std::string(c.body) == "bytes" ? CommandBody::fromBytes({1, 2, 3})
                                                           : CommandBody::fromJson(Json::parse(c.body));
  const CommandReply reply = f.call(c.command, body);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, c.expected);
  EXPECT_TRUE(f.app->openerFake.opened.empty());
  EXPECT_TRUE(f.app->dialogsFake.saveRequests.empty());
}

// The error names the first faulty key. download_file with only url set reports path, but with {}
// it reports url, so url is read first; write_file reports path before contents. The reasons
// follow a fixed wording: a missing key, a wrong type with its kind, or a byte body where a value
// was expected.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, Rejections,
    ::testing::Values(
        RejectionCase{"write_file", "{}",
                      "invalid args `path` for command `write_file`: command write_file missing required key path"},
        RejectionCase{"write_file", R"({"path":"/tmp/x"})",
                      "invalid args `contents` for command `write_file`: command write_file missing required key contents"},
        RejectionCase{"write_file", R"({"path":1,"contents":"x"})",
                      "invalid args `path` for command `write_file`: invalid type: integer `1`, expected a string"},
        RejectionCase{"write_file", "bytes",
                      "invalid args `path` for command `write_file`: command write_file expected a value for key path "
                      "but the IPC call used a bytes payload"},
        RejectionCase{"download_file", R"({"url":"http://127.0.0.1:1/","filePath":"/tmp/x"})",
                      "invalid args `path` for command `download_file`: command download_file missing required key path"},
        RejectionCase{"download_file", "{}",
                      "invalid args `url` for command `download_file`: command download_file missing required key url"},
        RejectionCase{"download_file", R"({"url":null,"path":"/tmp/x"})",
                      "invalid args `url` for command `download_file`: invalid type: null, expected a string"},
        RejectionCase{"download_file", R"({"url":"http://127.0.0.1:1/","path":5})",
                      "invalid args `path` for command `download_file`: invalid type: integer `5`, expected a string"},
        RejectionCase{"show_save_dialog", "{}",
                      "invalid args `options` for command `show_save_dialog`: command show_save_dialog missing required "
                      "key options"},
        RejectionCase{"show_save_dialog", "bytes",
                      "invalid args `options` for command `show_save_dialog`: command show_save_dialog expected a value "
                      "for key options but the IPC call used a bytes payload"},
        RejectionCase{"open_folder", R"({"url":"/tmp"})",
                      "invalid args `path` for command `open_folder`: command open_folder missing required key path"},
        RejectionCase{"open_folder", R"({"path":5})",
                      "invalid args `path` for command `open_folder`: invalid type: integer `5`, expected a string"},
        RejectionCase{"open_external_link", R"({"path":"https://example.invalid/"})",
                      "invalid args `url` for command `open_external_link`: command open_external_link missing "
                      "required key url"},
        RejectionCase{"open_external_link", R"({"url":["a"]})",
                      "invalid args `url` for command `open_external_link`: invalid type: sequence, expected a string"}));

// install_update reads no arguments, so every body, null included, reaches the updater step.
// Without a configured endpoint it fails there. The same text is also written to the err stream
// with the "[install_update] " prefix.
TEST(InstallUpdateArguments, ReadsNoneSoNothingIsRefused) {
  for (const char* body : {"{}", R"({"filePath":"/tmp/x","appHandle":1})", "null"}) {
    Fixture f;  // no endpoint configured: obtaining the updater fails
    const auto reply = f.call("install_update", Json::parse(body));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "获取更新器失败: the updater settings give no endpoint");
    EXPECT_EQ(f.lines->errLines, std::vector<std::string>{"[install_update] 获取更新器失败: the updater settings give no endpoint"});
  }
}

// ---- write_file -------------------------------------------------------------------------------

struct ContentsCase {
  const char* contents;
  std::string written;
};

class WriteFileContents : public ::testing::TestWithParam<ContentsCase> {};

// The contents are decoded when they are strict base64 and written as their own UTF-8 bytes
// otherwise. So "aGVsbG8", lacking its padding, is written literally, while "word" decodes to
// three bytes.
TEST_P(WriteFileContents, WritesDecodedBase64OrTheTextItself) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file("out.bin");
  const auto reply = f.call("write_file", Json{{"path", path}, {"contents", GetParam().contents}});
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_EQ(reply.json, "null");
  EXPECT_EQ(testing::readFile(path), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFileContents,
                         ::testing::Values(ContentsCase{"", ""}, ContentsCase{"aGVsbG8=", "hello"},
                                           ContentsCase{"aGVsbG8", "aGVsbG8"},
                                           ContentsCase{"aGVsbG8=\n", "aGVsbG8=\n"},
                                           ContentsCase{"word", "\xc2\x8a\xdd"},
                                           ContentsCase{"aGVsbB==", "aGVsbB=="},
                                           ContentsCase{"a-_b", "a-_b"},
                                           ContentsCase{"投注", "\xe6\x8a\x95\xe6\xb3\xa8"}));

// An existing longer file is replaced by the new content only, its 0640 mode is kept, and the
// folder holds just that one entry afterwards.
TEST(WriteFile, ReplacesAnExistingFileWholeAndKeepsItsMode) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file("book.txt");
  testing::writeFile(path, "a much longer old content");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(f.call("write_file", Json{{"path", path}, {"contents", "new"}}).ok);
  EXPECT_EQ(testing::readFile(path), "new");
  struct stat info{};
  stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// Failures read "写入文件错误: " followed by osErrorText. A missing parent folder is not created, and an
// empty path fails the same way as a missing file.
TEST(WriteFile, FailsWithTheSystemTextAndTouchesNothing) {
  TempDir dir;
  Fixture f;
  const auto missingFolder = f.call("write_file", Json{{"path", dir.file("no/such/x.txt")}, {"contents", "x"}});
  EXPECT_EQ(missingFolder.error, "写入文件错误: No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(dir.file("no")));

  const auto folder = f.call("write_file", Json{{"path", dir.path().string()}, {"contents", "x"}});
  EXPECT_EQ(folder.error, "写入文件错误: Is a directory (os error 21)");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));

  const auto empty = f.call("write_file", Json{{"path", ""}, {"contents", "x"}});
  EXPECT_EQ(empty.error, "写入文件错误: No such file or directory (os error 2)");
}

// The non-blocking read end is opened first, so the FIFO has a reader when the command opens it
// for writing. The command writes through the FIFO, and lstat shows the path is still a FIFO
// afterwards rather than a replaced regular file.
TEST(WriteFile, WritesIntoAPipeInsteadOfReplacingIt) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file("pipe");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(f.call("write_file", Json{{"path", path}, {"contents", "through"}}).json, "null");
  char buffer[16] = {0};
  // The buffer starts zeroed and is larger than the 7 bytes read, so EXPECT_STREQ sees a
  // terminated string.
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "through");
  close(reader);
  struct stat info{};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A 250-byte final name sits just under the common 255-byte name limit of Linux file systems.
TEST(WriteFile, AcceptsANameNearTheLengthLimit) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file(std::string(250, 'n'));
  ASSERT_TRUE(f.call("write_file", Json{{"path", path}, {"contents", "x"}}).ok);
  EXPECT_EQ(testing::readFile(path), "x");
}

// The embedded NUL is refused with its own text, and no file named "a" appears, so the path is not
// cut short at the NUL.
TEST(WriteFile, RefusesAPathWithANulByte) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file("a") + std::string("\0b", 2);
  const auto reply = f.call("write_file", Json{{"path", path}, {"contents", "x"}});
  EXPECT_EQ(reply.error, "写入文件错误: file name contained an unexpected NUL byte");
  EXPECT_FALSE(std::filesystem::exists(dir.file("a")));
}

// A missing contents key is rejected before the file is touched, so the old text stays.
TEST(WriteFile, AMissingContentsLeavesTheFileAlone) {
  TempDir dir;
  Fixture f;
  const std::string path = dir.file("keep.txt");
  testing::writeFile(path, "kept");
  EXPECT_FALSE(f.call("write_file", Json{{"path", path}}).ok);
  EXPECT_EQ(testing::readFile(path), "kept");
}

// The text is the system's message for the errno followed by " (os error N)".
TEST(OsErrorText, IsTheSystemMessageAndTheCode) {
  EXPECT_EQ(osErrorText(2), "No such file or directory (os error 2)");
  EXPECT_EQ(osErrorText(13), "Permission denied (os error 13)");
}

// ---- show_save_dialog --------------------------------------------------------------------------

TEST(ShowSaveDialog, ReadsTheSettingsTolerantly) {
  // Filters survive only with a string name and an array of extensions. Non-string extensions are
  // dropped, but duplicate strings are kept, and "title" plays no part. The reply is the chosen
  // path as a JSON string.
  Fixture f;
  f.app->dialogsFake.answer = "/home/u/庄家盈亏分析.xlsx";
  const Json options = {{"defaultPath", "a/b.xlsx"},
                        {"filters",
                         {{{"name", "Excel"}, {"extensions", {"xlsx", 1, nullptr, "xls", "xlsx"}}},
                          {{"name", "Empty"}, {"extensions", Json::array()}},
                          {{"name", 5}, {"extensions", {"x"}}},
                          {{"extensions", {"y"}}},
                          {{"name", "NoList"}, {"extensions", "txt"}},
                          "not an object"}},
                        {"title", "ignored"}};
  const auto reply = f.call("show_save_dialog", Json{{"options", options}});
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.json, Json("/home/u/庄家盈亏分析.xlsx").dump());
  ASSERT_EQ(f.app->dialogsFake.saveRequests.size(), 1u);
  const auto& request = f.app->dialogsFake.saveRequests[0];
  EXPECT_EQ(request.proposedName, "a/b.xlsx");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].name, "Excel");
  EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"xlsx", "xls", "xlsx"}));
  EXPECT_EQ(request.filters[1].name, "Empty");
  EXPECT_TRUE(request.filters[1].extensions.empty());
}

// Any options value is accepted. A non-object, a non-string defaultPath or a non-array filters
// value just yields no proposed name and no filters. The fake's unset answer comes back as null.
TEST(ShowSaveDialog, AnyOptionsValueIsAcceptedAndCancelAnswersNull) {
  for (const Json& options : {Json(nullptr), Json(3), Json::array(), Json{{"defaultPath", 7}, {"filters", "x"}}}) {
    Fixture f;
    const auto reply = f.call("show_save_dialog", Json{{"options", options}});
    ASSERT_TRUE(reply.ok) << options.dump();
    EXPECT_EQ(reply.json, "null");
    ASSERT_EQ(f.app->dialogsFake.saveRequests.size(), 1u);
    EXPECT_FALSE(f.app->dialogsFake.saveRequests[0].proposedName);
    EXPECT_TRUE(f.app->dialogsFake.saveRequests[0].filters.empty());
  }
}

// An empty defaultPath is proposed as the empty string, not treated as absent.
TEST(ShowSaveDialog, AnEmptyNameIsProposedAsEmpty) {
  Fixture f;
  (void)f.call("show_save_dialog", Json{{"options", {{"defaultPath", ""}}}});
  EXPECT_EQ(f.app->dialogsFake.saveRequests.at(0).proposedName, "");
}

// ---- open_folder, open_external_link -------------------------------------------------------------

TEST(OpenCommands, HandTheTextOverUnchangedAndPrefixTheFailure) {
  // Both texts reach the opener unchanged, surrounding spaces included. An opener failure is
  // prefixed by the command's own step text.
  Fixture f;
  EXPECT_EQ(f.call("open_folder", Json{{"path", " /tmp/x/ "}}).json, "null");
  EXPECT_EQ(f.call("open_external_link", Json{{"url", "https://example.invalid/a?b=1&c"}}).json, "null");
  EXPECT_EQ(f.app->openerFake.opened, (std::vector<std::string>{" /tmp/x/ ", "https://example.invalid/a?b=1&c"}));

  f.app->openerFake.failure = "No such file or directory (os error 2)";
  EXPECT_EQ(f.call("open_folder", Json{{"path", "/nope"}}).error, "打开文件夹错误: No such file or directory (os error 2)");
  EXPECT_EQ(f.call("open_external_link", Json{{"url", "https://example.invalid/"}}).error,
            "打开链接错误: No such file or directory (os error 2)");
}

struct LinkCase {
  const char* url;
  bool opened;
};

class ExternalLink : public ::testing::TestWithParam<LinkCase> {};

// Only absolute web and mail addresses reach the opener; the rest is refused before it.
TEST_P(ExternalLink, ReachesTheOpenerOnlyForWebAndMailAddresses) {
  Fixture f;
  const CommandReply reply = f.call("open_external_link", Json{{"url", GetParam().url}});
  if (GetParam().opened) {
    EXPECT_EQ(reply.json, "null") << GetParam().url;
    EXPECT_EQ(f.app->openerFake.opened, std::vector<std::string>{GetParam().url});
  } else {
    EXPECT_EQ(reply.error, "打开链接错误: only absolute http, https and mailto addresses are opened") << GetParam().url;
    EXPECT_TRUE(f.app->openerFake.opened.empty()) << GetParam().url;
  }
}

// Accepted addresses are http and https with a host, in any letter case, and mailto, even without
// an address. Refused are other schemes (tel included), leading dashes, relative or empty text, a
// missing host or slashes, a leading space, and an inner space or line break.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ExternalLink,
    ::testing::Values(LinkCase{"https://example.invalid/a?b=1&c", true}, LinkCase{"http://127.0.0.1:8080", true},
                      LinkCase{"HTTPS://Example.invalid/", true}, LinkCase{"https://user@example.invalid/", true},
                      LinkCase{"mailto:help@zembrola.test?subject=%E5%8F%8D%E9%A6%88&body=x", true},
                      LinkCase{"mailto:?subject=x", true},  // no support address set
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"smb://server/share", false}, LinkCase{"--help", false}, LinkCase{"-x", false},
                      LinkCase{"/etc/passwd", false}, LinkCase{"", false}, LinkCase{"https://", false},
                      LinkCase{"https:///etc/passwd", false}, LinkCase{"http:example.invalid", false},
                      LinkCase{" https://example.invalid/", false}, LinkCase{"https://example.invalid/a b", false},
                      LinkCase{"https://example.invalid/\n--help", false}, LinkCase{"tel:123", false},
                      LinkCase{"data:text/html,x", false}, LinkCase{"ftp://example.invalid/", false}));

// ---- download_file -----------------------------------------------------------------------------

class DownloadFile : public ::testing::Test {
 protected:
  // Skips without node, then starts a local server for the temporary folder.
  void SetUp() override {
    if (!testing::haveProgram("node")) GTEST_SKIP() << "node needed";
    server = std::make_unique<testing::LocalServer>(dir, nullptr);
  }
  TempDir dir;
  std::unique_ptr<testing::LocalServer> server;
};

// The body is written whatever the status, so the missing page's body lands in the file. An empty
// body truncates the old file to zero bytes.
TEST_F(DownloadFile, WritesAnyStatusBodyAndAnEmptyOne) {
  Fixture f;
  server->setRoutes({{"/empty", {{"body", ""}}}});
  const std::string page = dir.file("page.html"), empty = dir.file("empty.bin");
  EXPECT_EQ(f.call("download_file", Json{{"url", server->url("/missing")}, {"path", page}}).json, "null");
  EXPECT_EQ(testing::readFile(page), "<html>no such page</html>");
  testing::writeFile(empty, "old");
  EXPECT_EQ(f.call("download_file", Json{{"url", server->url("/empty")}, {"path", empty}}).json, "null");
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
}

// Request failures carry "下载错误: " and leave the kept file untouched; a connection to port 1 is
// refused. Ten redirects are too many, while nine succeed and then fail only at writing into a
// missing folder, which carries "写入文件错误: ".
TEST_F(DownloadFile, FailuresCarryTheirStepPrefixAndKeepTheOldFile) {
  Fixture f;
  const std::string kept = dir.file("kept.txt");
  testing::writeFile(kept, "previous");

  const auto relative = f.call("download_file", Json{{"url", ""}, {"path", kept}});
  EXPECT_EQ(relative.error, "下载错误: builder error: relative URL without a base");
  const auto ftp = f.call("download_file", Json{{"url", "ftp://127.0.0.1/x"}, {"path", kept}});
  EXPECT_EQ(ftp.error, "下载错误: builder error for url (ftp://127.0.0.1/x): URL scheme is not allowed");
  const auto refused = f.call("download_file", Json{{"url", "http://127.0.0.1:1/x"}, {"path", kept}});
  EXPECT_EQ(refused.error.rfind("下载错误: error sending request for url (http://127.0.0.1:1/x): ", 0), 0u);
  const auto tooMany = f.call("download_file", Json{{"url", server->url("/redirect/10")}, {"path", kept}});
  EXPECT_EQ(tooMany.error.rfind("下载错误: error following redirect for url (", 0), 0u);
  EXPECT_NE(tooMany.error.find(": too many redirects"), std::string::npos);
  EXPECT_EQ(testing::readFile(kept), "previous");

  const auto missingFolder = f.call("download_file", Json{{"url", server->url("/redirect/9")}, {"path", dir.file("no/x")}});
  EXPECT_EQ(missingFolder.error, "写入文件错误: No such file or directory (os error 2)");
}

TEST_F(DownloadFile, ABodyThatStopsIsAReadFailure) {
  Fixture f;
  // Set before the call, so the client made for it gives up after one second of stalling. The
  // server sends the head promising 10 bytes and then stops.
  f.stallSeconds = 1;
  server->setRoutes({{"/stops", {{"stallAfterHead", true}, {"headers", {{"content-length", "10"}}}}}});
  const std::string kept = dir.file("kept.txt");
  testing::writeFile(kept, "previous");
  const auto reply = f.call("download_file", Json{{"url", server->url("/stops")}, {"path", kept}});
  EXPECT_EQ(reply.error.rfind("读取响应错误: request or response body error for url (" + server->url("/stops") + "): ", 0), 0u)
      << reply.error;
  EXPECT_EQ(testing::readFile(kept), "previous");
}

// Nine redirects are followed and the final body is written.
TEST_F(DownloadFile, FollowsNineRedirects) {
  Fixture f;
  const std::string out = dir.file("final.txt");
  EXPECT_EQ(f.call("download_file", Json{{"url", server->url("/redirect/9")}, {"path", out}}).json, "null");
  EXPECT_EQ(testing::readFile(out), "final");
}

}  // namespace
}  // namespace zembrola
