// JSON from outside the shell: a depth limit far above the formats' needs, lone surrogates read as
// U+FFFD, and the id of a refused request recovered so the call can still be answered.
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrola {
namespace {

std::string nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += "1";
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(ReadJson, TakesSixtyFourLevelsAndRefusesDeeperWithoutParsingIt) {
  EXPECT_TRUE(readJson(nested(kMaxJsonDepth)).ok());
  for (int depth : {kMaxJsonDepth + 1, 100'000, 1'000'000}) {
    const auto read = readJson(nested(depth));
    ASSERT_FALSE(read.ok()) << depth;
    EXPECT_EQ(read.error(), "JSON nested deeper than 64 levels");
  }
  // Brackets inside texts are no nesting.
  EXPECT_TRUE(readJson("{\"a\":\"" + std::string(1000, '[') + "\\\"{\"}").ok());
  EXPECT_EQ(readJson("{\"a\":").error(), kNotJsonText);
}

TEST(ReadJson, TheDeepManifestOfTheProbeIsRefused) {
  // One extra field nested 100,000 levels deep: about 200 KB.
  const std::string manifest = R"({"version":"3.2.0","x":)" + nested(100'000, "{\"a\":", "}") + "}";
  EXPECT_FALSE(readJson(manifest).ok());
}

struct SurrogateCase {
  const char* text;     // a JSON string literal
  const char* decoded;  // its UTF-8 value
};

class LoneSurrogate : public ::testing::TestWithParam<SurrogateCase> {};

TEST_P(LoneSurrogate, ReadsAsTheReplacementCharacter) {
  const auto read = readJson(GetParam().text);
  ASSERT_TRUE(read.ok()) << GetParam().text;
  EXPECT_EQ(read->get<std::string>(), GetParam().decoded) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoneSurrogate,
    ::testing::Values(SurrogateCase{R"("\ud83d")", "\xEF\xBF\xBD"},                    // half an emoji
                      SurrogateCase{R"("a\ud83dz")", "a\xEF\xBF\xBDz"},
                      SurrogateCase{R"("\ude00x")", "\xEF\xBF\xBDx"},                   // a low half alone
                      SurrogateCase{R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
                      SurrogateCase{R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},           // a whole pair stays
                      SurrogateCase{R"("\\ud83d")", "\\ud83d"}));                       // an escaped backslash

TEST(RecoverId, FindsANumberOrTextIdOfARefusedRequest) {
  const std::string deepArgs = R"({"id":7,"cmd":"plugin:clipboard-manager|write_text","args":)" + nested(1'000'000) + "}";
  ASSERT_FALSE(readJson(deepArgs).ok());
  EXPECT_EQ(recoverTopLevelMember(deepArgs, "id"), Json(7));
  EXPECT_EQ(recoverTopLevelMember(R"({"args":{"id":1},"id" : "r-2")", "id"), Json("r-2"));
  // An id that is itself nested deep, or none at all, cannot be answered.
  EXPECT_EQ(recoverTopLevelMember(R"({"id":)" + nested(100'000) + "}", "id"), std::nullopt);
  EXPECT_EQ(recoverTopLevelMember(R"({"cmd":"x","args":{"id":3}})", "id"), std::nullopt);
}

}  // namespace
}  // namespace zembrola
