/*
 * Checks signature checking against signatures made by the installed minisign tool, in both its
 * prehashed and legacy forms. The fixture makes two key pairs in a temporary folder and reads the
 * trusted public key from the base64 of one key file, the form the update settings hold. Tests
 * change data, the trusted comment or the key id bytes, and expect each failure to begin with
 * "signature verification failed: ". Key id formatting and public key parsing are also checked
 * without running the tool.
 */
#include "core/minisign.h"

#include <gtest/gtest.h>

#include <array>

#include "core/base64.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::MinisignKeys;
using testing::TempDir;

class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test of this fixture is skipped, not failed, when the tool is missing.
    if (!testing::haveProgram("minisign")) GTEST_SKIP() << "minisign is not installed";
    keys = std::make_unique<MinisignKeys>(dir, "good");
    other = std::make_unique<MinisignKeys>(dir, "other");
    // value() throws if the setting fails to parse, which stops SetUp before any test body runs.
    key = minisign::parsePublicKeySetting(base64::encode(keys->publicKeyFile())).value();
  }
  TempDir dir;
  std::unique_ptr<MinisignKeys> keys, other;
  minisign::PublicKey key;
  // The length constructor keeps the embedded NUL; the 14 printable characters plus three control
  // bytes make 17 bytes.
  const std::string data = std::string("package bytes \0\x01\x02", 17);
};

TEST_F(Minisign, AcceptsPrehashedAndLegacySignatures) {
  // The second argument of sign selects the legacy form; both forms must verify with the same key.
  EXPECT_TRUE(minisign::verify(key, keys->sign(data, false), data).ok());
  EXPECT_TRUE(minisign::verify(key, keys->sign(data, true), data).ok());
}

TEST_F(Minisign, RefusesTamperedData) {
  for (bool legacy : {false, true}) {
    const auto result = minisign::verify(key, keys->sign(data, legacy), data + "x");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "signature verification failed: the package does not match its signature");
  }
}

TEST_F(Minisign, RefusesASignatureOfAnotherKeyByItsKeyId) {
  // The signature is well formed but carries the other key's id, so the error names the id that
  // was expected.
  const auto result = minisign::verify(key, other->sign(data), data);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("signature verification failed: the signature was made with key"), std::string::npos);
  EXPECT_NE(result.error().find(minisign::keyIdText(key.keyId)), std::string::npos);
}

TEST_F(Minisign, RefusesASwappedTrustedComment) {
  std::string sig = keys->sign(data, false, "version 3.2.0");
  // The replacement has the same length (13 characters), so only the signed comment text differs.
  sig.replace(sig.find("version 3.2.0"), 13, "version 9.9.9");
  const auto result = minisign::verify(key, sig, data);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "signature verification failed: the trusted comment does not match its signature");
}

TEST_F(Minisign, RefusesAForgedKeyIdWithTheRightData) {
  // Same key id as ours but signed by the other key: the id matches, the signature does not.
  std::string sig = other->sign(data);
  // The second line of a signature is base64 of a 2-byte algorithm tag, then the 8-byte key id,
  // then the signature itself.
  const auto lineStart = sig.find('\n') + 1;
  const auto lineEnd = sig.find('\n', lineStart);
  auto raw = *base64::decodeStrict(sig.substr(lineStart, lineEnd - lineStart));
  // Writes our key id over bytes 2 to 9, so the id check passes and only the signature check can
  // refuse it.
  std::copy(key.keyId.begin(), key.keyId.end(), raw.begin() + 2);
  sig.replace(lineStart, lineEnd - lineStart, base64::encode(raw));
  EXPECT_FALSE(minisign::verify(key, sig, data).ok());
}

TEST_F(Minisign, EveryMalformedSignatureNamesTheSignature) {
  const std::string good = keys->sign(data);
  // The malformed inputs are an empty text, a comment line alone, a signature cut in half, and
  // four lines whose base64 is too short to hold a signature.
  for (const std::string& sig : {std::string(""), std::string("untrusted comment: x\n"), good.substr(0, good.size() / 2),
                                 std::string("untrusted comment: x\nAAAA\ntrusted comment: y\nAAAA\n")}) {
    const auto result = minisign::verify(key, sig, data);
    ASSERT_FALSE(result.ok());
    // rfind(prefix, 0) returns 0 only when the error starts with the prefix.
    EXPECT_EQ(result.error().rfind("signature verification failed: ", 0), 0u) << result.error();
  }
}

TEST_F(Minisign, ReadsThePublicKeySettingAndItsKeyId) {
  // The id is compared as bytes with what the key's own signatures carry, never with the text the
  // tool prints in its comment: that text drops leading zeros, so it differs for some random keys.
  const std::string file = keys->publicKeyFile();
  const auto fromFile = minisign::parsePublicKeyFile(file);
  ASSERT_TRUE(fromFile.ok()) << fromFile.error();
  EXPECT_EQ(fromFile->keyId, key.keyId);
  EXPECT_EQ(fromFile->key, key.key);
  const std::string sig = keys->sign(data);
  const auto lineStart = sig.find('\n') + 1;
  const auto raw = *base64::decodeStrict(sig.substr(lineStart, sig.find('\n', lineStart) - lineStart));
  // Bytes 2 to 9 of the decoded signature line must equal the key id read from the public key.
  EXPECT_EQ(raw.substr(2, 8), std::string(key.keyId.begin(), key.keyId.end()));
  // The encoding is padded, so its length is always a multiple of 4.
  EXPECT_EQ(base64::encode(file).size() % 4, 0u);
}

// The eight bytes are printed in reverse order as two hex digits each; for example, 10 32 54 76 98
// BA DC FE reads as FEDCBA9876543210, and leading zeros are kept.
TEST(MinisignKeyId, IsShownAsSixteenHexDigitsReadLittleEndianWithLeadingZeros) {
  const struct {
    std::array<std::uint8_t, 8> id;
    const char* text;
  } cases[] = {
      {{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}, "FEDCBA9876543210"},
      {{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}, "0123456789ABCDEF"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, "0000000000000001"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(minisign::keyIdText(c.id), c.text);
}

TEST(MinisignKey, RefusesMissingOrMalformedKeys) {
  // The settings refused are: empty, not base64, a key line too short, and a single line with no
  // key line.
  EXPECT_FALSE(minisign::parsePublicKeySetting("").ok());
  EXPECT_FALSE(minisign::parsePublicKeySetting("not base64!").ok());
  EXPECT_FALSE(minisign::parsePublicKeySetting(base64::encode("untrusted comment: x\nAAAA\n")).ok());
  EXPECT_FALSE(minisign::parsePublicKeySetting(base64::encode("just one line")).ok());
}

}  // namespace
}  // namespace zembrola
