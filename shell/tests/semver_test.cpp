/*
 * Checks SemVer::parse and SemVer's comparisons against fixed strings. Parsing is checked as a
 * round trip: each accepted text must print back unchanged through toString, so any rewriting of
 * the text would fail. The refused list covers prefixes, stray whitespace, leading zeros in
 * numeric parts, empty identifiers, a non-ASCII character, and a core number one above the largest
 * one accepted. Ordering is checked only between neighbours of an ascending list, in both
 * directions, and this list expects build metadata to rank a version above its bare form.
 */
#include "core/semver.h"

#include <gtest/gtest.h>

namespace zembrola {
namespace {

TEST(SemVerParse, ReadsAndWritesTheStandardForm) {
  for (const char* text : {"3.1.5", "0.0.0", "1.2.3-alpha.1", "1.2.3+build.7", "1.2.3-rc.1+exp.sha.5114f85",
                           "18446744073709551615.0.0"}) {
    const auto v = SemVer::parse(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->toString(), text);
  }
}

TEST(SemVerParse, RefusesWhatIsNotAVersion) {
  // Leading zeros are refused in core numbers and in a numeric pre-release identifier
  // ("3.1.5-01"), and a "-" or "+" with nothing after it is refused too.
  for (const char* text : {"", "v3.1.5", "3.1", "3.1.5.1", " 3.1.5", "3.1.5 ", "03.1.5", "3.01.5", "3.1.5-01",
                           "3.1.5-", "3.1.5+", "3.1.5-a..b", "a.b.c", "18446744073709551616.0.0", "3.1.5-é"}) {
    EXPECT_FALSE(SemVer::parse(text)) << text;
  }
}

// Unlike "3.1.5-01", a leading zero after "+" is accepted.
TEST(SemVerParse, BuildMetadataMayHaveLeadingZeros) { EXPECT_TRUE(SemVer::parse("1.0.0+001")); }

// Each version ranks strictly above the one before it.
TEST(SemVerOrder, FollowsTheStandardPrecedence) {
  const char* ascending[] = {"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                             "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0",
                             "1.0.0+build",  "1.0.0+build.2", "1.0.1",            "1.2.0",
                             "1.10.0",       "2.0.0",         "3.1.5",            "3.2.0"};
  // Starting at 1 pairs each entry with the one before it, so the 16 entries give 15 checks.
  for (std::size_t i = 1; i < std::size(ascending); ++i) {
    const auto lower = *SemVer::parse(ascending[i - 1]);
    const auto higher = *SemVer::parse(ascending[i]);
    EXPECT_TRUE(higher > lower) << ascending[i] << " > " << ascending[i - 1];
    // The reverse check catches an operator> that answers true for both orders.
    EXPECT_FALSE(lower > higher) << ascending[i - 1] << " > " << ascending[i];
  }
}

TEST(SemVerOrder, EqualVersionsAreNotNewer) {
  EXPECT_FALSE(*SemVer::parse("3.1.5") > *SemVer::parse("3.1.5"));
  EXPECT_TRUE(*SemVer::parse("3.1.5") == *SemVer::parse("3.1.5"));
}

}  // namespace
}  // namespace zembrola
