/*
 * Checks that base64::decodeStrict accepts only standard-alphabet text padded to a multiple of
 * four with zero leftover bits. Whitespace, inner or excess '=', URL-safe characters and non-ASCII
 * text are rejected. A round trip through encode must return the original bytes for inputs whose
 * lengths leave every remainder.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrola {
namespace {

struct DecodeCase {
  const char* text;
  bool accepted;
  // Compared only for accepted cases; rejected ones give an empty placeholder.
  const char* bytes;
};

class StrictBase64 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StrictBase64, AcceptsOnlyCanonicalPaddedText) {
  const auto& c = GetParam();
  const auto decoded = base64::decodeStrict(c.text);
  ASSERT_EQ(decoded.has_value(), c.accepted) << c.text;
  if (c.accepted) EXPECT_EQ(*decoded, c.bytes);
}

// "aGVsbB==" is rejected because 'B' leaves nonzero bits after the last whole byte, although it
// has the right length and padding.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictBase64,
    ::testing::Values(DecodeCase{"", true, ""},                 // empty is base64 of nothing
                      DecodeCase{"aGVsbG8=", true, "hello"},
                      DecodeCase{"aGVsbA==", true, "hell"},
                      DecodeCase{"word", true, "\xc2\x8a\xdd"},  // an ordinary word is canonical base64
                      DecodeCase{"aGVsbG8", false, ""},          // padding missing
                      DecodeCase{"aGVsbA=", false, ""},
                      DecodeCase{"aGVsbG8=\n", false, ""},       // trailing line break
                      DecodeCase{"aGV sbG8=", false, ""},        // blank inside
                      DecodeCase{"aG=sbG8=", false, ""},         // '=' inside
                      DecodeCase{"aGVs====", false, ""},
                      DecodeCase{"aGVsb===", false, ""},         // three pads
                      DecodeCase{"aGVsbB==", false, ""},         // leftover bits not zero
                      DecodeCase{"aGVsbG9=", false, ""},
                      DecodeCase{"a-_b", false, ""},             // URL-safe alphabet
                      DecodeCase{"中文字符", false, ""}));

// Lengths 0 to 4 cover remainders 0, 1 and 2 modulo 3, and the last input adds NUL and 0xFF bytes.
TEST(Base64Encode, RoundTripsEveryTailLength) {
  for (const std::string& bytes : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)}) {
    const auto decoded = base64::decodeStrict(base64::encode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
  }
}

}  // namespace
}  // namespace zembrola
