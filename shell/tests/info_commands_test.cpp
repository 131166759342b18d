// The information and window commands, and the application context they read from.
#include <gtest/gtest.h>

#include "core/app_context.h"
#include "core/dispatcher.h"
#include "fake_app.h"

namespace zembrola {
namespace {

using testing::FakeApp;
using testing::RecordingResponder;

// Each call builds a fresh command table with the builtin commands, a new FakeApp, a recording
// responder and an inline task runner, so no state carries from one call to the next. It expects
// the handler to be found and exactly one reply to be recorded, then returns that reply; at(0)
// throws when none came, so the test fails instead of reading past the end.
CommandReply answer(const std::string& name, CommandBody body = {}) {
  CommandTable table;
  registerBuiltinCommands(table);
  auto responder = std::make_shared<RecordingResponder>();
  InlineTaskRunner runtime;
  EXPECT_TRUE(invoke_handler(table, runtime, testing::makeRequest(name, std::move(body), std::make_shared<FakeApp>(), responder)));
  EXPECT_EQ(responder->replies.size(), 1u);
  return responder->replies.at(0);
}

// Each CommandBody value runs the same three commands, which shows that their replies do not
// depend on what the request carries.
class AnyArguments : public ::testing::TestWithParam<CommandBody> {};
TEST_P(AnyArguments, InformationCommandsIgnoreThem) {
  // Replies are JSON text, so string results keep their quotes and activate_window answers with
  // the literal null.
  EXPECT_EQ(answer("get_app_version", GetParam()).json, "\"3.1.5\"");
  EXPECT_EQ(answer("get_app_name", GetParam()).json, "\"Zembrola\"");
  EXPECT_EQ(answer("activate_window", GetParam()).json, "null");
}
// There are four bodies: an empty object, JSON null, an object with app and appHandle members, and
// raw bytes that are not valid UTF-8 (0xff cannot start a UTF-8 sequence).
INSTANTIATE_TEST_SUITE_P(Bodies, AnyArguments,
                         ::testing::Values(CommandBody::fromJson(Json::object()), CommandBody::fromJson(nullptr),
                                           CommandBody::fromJson({{"app", "other"}, {"appHandle", 1}}),
                                           CommandBody::fromBytes({0xff, 0x00})));

TEST(InfoCommands, AppInfoIsCompactSortedAndUtf8) {
  EXPECT_EQ(answer("get_app_info").json,
            "{\"authors\":\"Zembrola\",\"description\":\"Zembrola - 专业的彩票投注风险分析与盈亏计算工具\","
            "\"name\":\"Zembrola\",\"version\":\"3.1.5\"}");
}

// The default icon is 256 * 256 * 4 = 262,144 zero bytes: a 256 by 256 image at four bytes per
// pixel, shared by every values() call.
std::vector<std::uint8_t> icon(256 * 256 * 4, 0);

// Fills every BuildValues field except the update settings, so each test sets only what it varies.
BuildValues values(std::string version) {
  BuildValues v;
  v.productName = "Zembrola";
  v.version = std::move(version);
  v.identifier = "com.zembrola.desktop";
  v.packageName = "zembrola";
  v.description = "d";
  v.authors = "Zembrola";
  v.defaultIcon = icon;
  return v;
}

TEST(AppContext, MadeFromCompiledInValues) {
  const AppContext ctx = createAppContext(values("3.1.5"));
  EXPECT_EQ(ctx.metadata.version, "3.1.5");
  EXPECT_EQ(ctx.metadata.name, "Zembrola");
  ASSERT_EQ(ctx.settings.windows.size(), 1u);
  const WindowSettings& w = ctx.settings.windows[0];
  EXPECT_EQ(w.label, "main");
  // The title is the product name, " v", and the version.
  EXPECT_EQ(w.title, "Zembrola v3.1.5");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(std::make_pair(w.width, w.height), std::make_pair(1310, 800));
  EXPECT_EQ(std::make_pair(w.minWidth, w.minHeight), std::make_pair(800, 600));
  EXPECT_TRUE(w.center);
  EXPECT_TRUE(ctx.settings.updater.endpoints.empty());  // no endpoint configured in this build
  EXPECT_FALSE(ctx.settings.updater.dangerousInsecureTransportProtocol);
}

// The compiled-in endpoint becomes the only entry of the endpoint list; once testPowers holds an
// endpoint and key, both replace the compiled-in ones.
TEST(AppContext, ATestBuildsFeedAndKeyReplaceTheCompiledOnes) {
  BuildValues v = values("3.1.5");
  v.updateEndpoint = "https://updates.zembrola.invalid/update/latest.json";
  v.updatePublicKey = "KEY";
  EXPECT_EQ(createAppContext(v).settings.updater.endpoints, std::vector<std::string>{v.updateEndpoint});
  v.testPowers.updateEndpoint = "https://127.0.0.1:9/update/latest.json";
  v.testPowers.updatePublicKey = "TEST KEY";
  const AppContext ctx = createAppContext(v);
  EXPECT_EQ(ctx.settings.updater.endpoints, std::vector<std::string>{"https://127.0.0.1:9/update/latest.json"});
  EXPECT_EQ(ctx.settings.updater.pubkey, "TEST KEY");
}

TEST(AppContext, VersionIsToldInItsStandardForm) {
  // Pre-release and build parts are kept exactly as given.
  EXPECT_EQ(createAppContext(values("3.1.5-rc.1+build.7")).metadata.version, "3.1.5-rc.1+build.7");
}

class BadVersion : public ::testing::TestWithParam<std::string> {};
TEST_P(BadVersion, FailsTheContext) { EXPECT_THROW(createAppContext(values(GetParam())), ContextError); }
// Each of the five texts throws ContextError: words, a leading v, only two parts, empty, and a
// leading space.
INSTANTIATE_TEST_SUITE_P(Texts, BadVersion, ::testing::Values("three.one.five", "v3.1.5", "3.1", "", " 3.1.5"));

TEST(AppContext, IconMustBe256SquareRgba) {
  BuildValues v = values("3.1.5");
  // 32 * 32 * 4 = 4,096 bytes instead of 262,144, so the context is refused.
  std::vector<std::uint8_t> small(32 * 32 * 4);
  v.defaultIcon = small;
  EXPECT_THROW(createAppContext(v), ContextError);
}

}  // namespace
}  // namespace zembrola
