// The command frame: dispatch by exact name, argument reading by key, rejection texts, one reply.
#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "fake_app.h"

namespace zembrola {
namespace {

using testing::FakeApp;
using testing::RecordingResponder;

// The outcome of one dispatch: whether invoke_handler took the request, and every reply the
// recording responder captured. Tests check for exactly one reply to prove a request is answered
// once and only once.
struct Call {
  bool handled;
  std::vector<CommandReply> replies;
};

// Each call gets a fresh responder, runner and FakeApp, so replies from one call never leak into
// another. With the inline runner, the tests expect every reply to be recorded by the time
// invoke_handler returns, so they read `replies` right away.
Call call(const CommandTable& table, const std::string& name, CommandBody body) {
  auto responder = std::make_shared<RecordingResponder>();
  InlineTaskRunner runtime;
  const bool handled = invoke_handler(table, runtime, testing::makeRequest(name, std::move(body), std::make_shared<FakeApp>(), responder));
  return {handled, responder->replies};
}

// The table after registerBuiltinCommands. Tests that use a bare CommandTable instead see what
// happens when a known name has no registered handler.
CommandTable builtins() {
  CommandTable t;
  registerBuiltinCommands(t);
  return t;
}

// An empty table still takes every name in kNames and answers each with one reply. A known but
// unregistered name is therefore never released unanswered (see NotBuiltCommandSaysSo for the
// text).
TEST(Dispatch, TakesExactlyTheTableNames) {
  CommandTable table;
  for (auto name : CommandTable::kNames) {
    const Call c = call(table, std::string(name), CommandBody::fromJson(Json::object()));
    EXPECT_TRUE(c.handled) << name;
    ASSERT_EQ(c.replies.size(), 1u) << name;
  }
}

class NotACommand : public ::testing::TestWithParam<std::string> {};
// Near-miss names must be neither handled nor answered, because matching is by exact bytes. The
// cases include case changes, leading or trailing spaces, one character short or long, hyphens for
// underscores, a prefixed form, and an empty name. The 12-character string keeps its trailing NUL,
// so the name may not be cut short at a NUL.
TEST_P(NotACommand, IsReleasedUnanswered) {
  const Call c = call(builtins(), GetParam(), CommandBody::fromJson(Json::object()));
  EXPECT_FALSE(c.handled);
  EXPECT_TRUE(c.replies.empty());
}
INSTANTIATE_TEST_SUITE_P(Names, NotACommand,
                         ::testing::Values("Write_File", "write_file ", " write_file", "GET_APP_VERSION",
                                           "get_app_versio", "get_app_version_", "abcdefghijklmnopq" /*17*/,
                                           "write_fil" /*9*/, "update_window_titles" /*20*/, "", "write-file",
                                           "plugin:fs|write_file", std::string("get_app_nam\0", 12),
                                           "day_store_Open", "day_store_loaf", "day_store_xxxx", "day-store-save",
                                           "day_store_opens", "day_store_keep_cop", "day_store_keep_copies",
                                           "day_store_removed", "Day_store_remove"));

// The not-found text repeats the name exactly as sent, keeping its case.
TEST(Dispatch, NotFoundTextNamesTheCallAsSent) {
  EXPECT_EQ(notFoundText("Write_File"), "Command Write_File not found");
}

// download_file is in kNames but has no handler in an empty table. It is still handled, with one
// failed reply that says the command is not in this build.
TEST(Dispatch, NotBuiltCommandSaysSo) {
  CommandTable table;
  const Call c = call(table, "download_file", CommandBody::fromJson({{"url", "x"}, {"path", "y"}}));
  ASSERT_EQ(c.replies.size(), 1u);
  EXPECT_FALSE(c.replies[0].ok);
  EXPECT_EQ(c.replies[0].error, "download_file is not available in this build");
}

// set refuses any name outside kNames, so the table cannot grow beyond the fixed list.
TEST(Dispatch, UnknownNamesCannotBeRegistered) {
  CommandTable table;
  EXPECT_THROW(table.set("delete_everything", [](CommandContext&) { return CommandResult::success(); }),
               std::invalid_argument);
}

// An exception from a handler becomes a single failed reply whose error is the exception's what()
// text.
TEST(Dispatch, ThrowingCommandStillAnswersOnce) {
  CommandTable table;
  table.set("open_folder", [](CommandContext&) -> CommandResult { throw std::runtime_error("boom"); });
  const Call c = call(table, "open_folder", CommandBody::fromJson({{"path", "/"}}));
  ASSERT_EQ(c.replies.size(), 1u);
  EXPECT_FALSE(c.replies[0].ok);
  EXPECT_EQ(c.replies[0].error, "boom");
}

// The first failed read throws out of the handler, so `++worked` never runs. The error names
// `path`, the first key read, not `contents`. The text is the general prefix, naming key and
// command, followed by the reader's own detail.
TEST(Dispatch, ArgumentFaultStopsBeforeTheWork) {
  CommandTable table;
  int worked = 0;
  table.set("write_file", [&worked](CommandContext& c) {
    c.args.text("path");
    c.args.text("contents");
    ++worked;
    return CommandResult::success();
  });
  const Call c = call(table, "write_file", CommandBody::fromJson(Json::object()));
  ASSERT_EQ(c.replies.size(), 1u);
  EXPECT_EQ(c.replies[0].error,
            "invalid args `path` for command `write_file`: command write_file missing required key path");
  EXPECT_EQ(worked, 0);
}

// The Deferred runner only queues tasks, and the queue is run backwards. Each reply must therefore
// reach the responder of its own request, whatever order the work finishes in. The expected values
// come from FakeApp's metadata.
TEST(Dispatch, ConcurrentCallsEachGetTheirOwnReply) {
  CommandTable table = builtins();
  auto r1 = std::make_shared<RecordingResponder>();
  auto r2 = std::make_shared<RecordingResponder>();
  std::vector<std::function<void()>> queued;
  // Stores each spawned task in `q` instead of running it. The lane is ignored.
  struct Deferred : TaskRunner {
    std::vector<std::function<void()>>* q;
    void spawn(std::function<void()> t, TaskLane) override { q->push_back(std::move(t)); }
  } runtime;
  runtime.q = &queued;
  auto app = std::make_shared<FakeApp>();
  ASSERT_TRUE(invoke_handler(table, runtime, testing::makeRequest("get_app_version", {}, app, r1)));
  ASSERT_TRUE(invoke_handler(table, runtime, testing::makeRequest("get_app_name", {}, app, r2)));
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) (*it)();  // answers in reverse order
  ASSERT_EQ(r1->replies.size(), 1u);
  ASSERT_EQ(r2->replies.size(), 1u);
  EXPECT_EQ(r1->replies[0].json, "\"3.1.5\"");
  EXPECT_EQ(r2->replies[0].json, "\"Zembrola\"");
}

// Argument reading: which fault, in which words.
struct ArgCase {
  const char* label;
  Json args;
  // When true, the body is a bytes payload and `args` is ignored.
  bool bytes;
  std::string expected;  // empty: reads fine
};

class ReadTitle : public ::testing::TestWithParam<ArgCase> {};
// Reads `title` through the built-in update_window_title. A success reply carries the JSON text
// `null`. A failure carries the exact rejection text.
TEST_P(ReadTitle, GivesTheRejectionText) {
  const ArgCase& c = GetParam();
  const CommandBody body = c.bytes ? CommandBody::fromBytes({1, 2, 3}) : CommandBody::fromJson(c.args);
  const Call result = call(builtins(), "update_window_title", body);
  ASSERT_EQ(result.replies.size(), 1u);
  if (c.expected.empty()) {
    EXPECT_TRUE(result.replies[0].ok);
    EXPECT_EQ(result.replies[0].json, "null");
  } else {
    EXPECT_FALSE(result.replies[0].ok);
    EXPECT_EQ(result.replies[0].error, c.expected);
  }
}
// Every rejection starts with this prefix naming the key and the command; the case's own detail
// follows.
const std::string kPrefix = "invalid args `title` for command `update_window_title`: ";
// A body that is not an object and a key that differs only in case both read as a missing key.
// Extra keys and an empty string are accepted. Each wrong JSON type is named in the text, with its
// value quoted for scalars.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTitle,
    ::testing::Values(
        ArgCase{"text", {{"title", "any"}}, false, ""},
        ArgCase{"empty text and other keys", {{"title", ""}, {"app", 1}, {"x", true}}, false, ""},
        ArgCase{"missing", Json::object(), false, kPrefix + "command update_window_title missing required key title"},
        ArgCase{"not an object", Json::array({"title"}), false,
                kPrefix + "command update_window_title missing required key title"},
        ArgCase{"wrong case key", {{"Title", "x"}}, false,
                kPrefix + "command update_window_title missing required key title"},
        ArgCase{"bytes", nullptr, true,
                kPrefix + "command update_window_title expected a value for key title but the IPC call used a bytes payload"},
        ArgCase{"null", {{"title", nullptr}}, false, kPrefix + "invalid type: null, expected a string"},
        ArgCase{"integer", {{"title", 5}}, false, kPrefix + "invalid type: integer `5`, expected a string"},
        ArgCase{"boolean", {{"title", true}}, false, kPrefix + "invalid type: boolean `true`, expected a string"},
        ArgCase{"float", {{"title", 1.5}}, false, kPrefix + "invalid type: floating point `1.5`, expected a string"},
        ArgCase{"list", {{"title", Json::array()}}, false, kPrefix + "invalid type: sequence, expected a string"},
        ArgCase{"object", {{"title", Json::object()}}, false, kPrefix + "invalid type: map, expected a string"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so every other character of the
      // label becomes `_`. For example, "empty text and other keys" becomes
      // "empty_text_and_other_keys".
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// value() returns a present JSON null as null, but a missing key still throws ArgumentFault. Here
// "option" does not count as "options".
TEST(Arguments, ValueAcceptsNullButNotAMissingKey) {
  const CommandBody withNull = CommandBody::fromJson({{"options", nullptr}});
  EXPECT_TRUE(ArgumentReader("show_save_dialog", withNull).value("options").is_null());
  const CommandBody without = CommandBody::fromJson({{"option", 1}});
  try {
    (void)ArgumentReader("show_save_dialog", without).value("options");
    FAIL() << "no fault";
  } catch (const ArgumentFault& f) {
    EXPECT_STREQ(f.what(),
                 "invalid args `options` for command `show_save_dialog`: command show_save_dialog missing required key options");
  }
}

// Only the exact key is read: a body with `filePath` still fails a read of `path`.
TEST(Arguments, KeysAreNeverAliased) {
  const CommandBody body = CommandBody::fromJson({{"url", "u"}, {"filePath", "/tmp/x"}});
  ArgumentReader args("download_file", body);
  EXPECT_EQ(args.text("url"), "u");
  EXPECT_THROW((void)args.text("path"), ArgumentFault);
}

}  // namespace
}  // namespace zembrola
