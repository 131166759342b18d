/*
 * Parses minisign public keys and signature files and checks them with libsodium's Ed25519.
 * parsePublicKeySetting base64-decodes the setting and passes the text to parsePublicKeyFile. That
 * function decodes the second line into 42 bytes: the algorithm "Ed", an 8-byte key id and a
 * 32-byte key. verify reads the four lines of a signature file and checks that its key id is the
 * configured one. It then verifies the signature over the data, or over its BLAKE2b digest, and
 * finally the global signature over the signature and its trusted comment. Every failure is
 * returned as a Failure text.
 */
#include "core/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "core/base64.h"

namespace zembrola::minisign {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A CRLF file reads the same as an LF one.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final newline yields no empty last line, but empty lines in the middle are kept, so line
    // positions stay fixed.
    start = end + 1;
  }
  return lines;
}

bool sodiumReady() {
  // The static runs sodium_init once and caches whether it succeeded.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

Failure sigFailure(const std::string& why) { return Failure{"signature verification failed: " + why}; }

}  // namespace

std::string keyIdText(const std::array<std::uint8_t, 8>& keyId) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Bytes are read from the last to the first. An id of {0x01, 0, 0, 0, 0, 0, 0, 0} shows as
  // "0000000000000001".
  for (int i = 7; i >= 0; --i) {
    out += digits[keyId[i] >> 4];
    out += digits[keyId[i] & 15];
  }
  return out;
}

Outcome<PublicKey> parsePublicKeyFile(std::string_view fileText) {
  const auto lines = splitLines(fileText);
  if (lines.size() < 2 || lines[0].substr(0, kUntrusted.size()) != kUntrusted)
    return Failure{"the public key is not a minisign public-key file"};
  const auto raw = base64::decodeStrict(lines[1]);
  // 42 is 2 algorithm bytes, 8 key-id bytes and 32 key bytes.
  if (!raw || raw->size() != 42) return Failure{"the public key line is malformed"};
  if (raw->compare(0, 2, "Ed") != 0) return Failure{"the public key uses an unknown algorithm"};
  PublicKey key;
  std::memcpy(key.keyId.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Outcome<PublicKey> parsePublicKeySetting(std::string_view base64Text) {
  if (base64Text.empty()) return Failure{"no update public key is configured"};
  const auto file = base64::decodeStrict(base64Text);
  if (!file) return Failure{"the update public key is not base64"};
  auto key = parsePublicKeyFile(*file);
  // The file's failure text is kept after the setting's own phrase.
  if (!key) return Failure{"the update public key is malformed: " + key.error()};
  return key;
}

Status verify(const PublicKey& key, std::string_view signatureFileText, std::string_view data) {
  if (!sodiumReady()) return sigFailure("the crypto library could not start");
  const auto lines = splitLines(signatureFileText);
  if (lines.size() < 4 || lines[0].substr(0, kUntrusted.size()) != kUntrusted ||
      lines[2].substr(0, kTrusted.size()) != kTrusted)
    return sigFailure("the signature is malformed");
  const auto sig = base64::decodeStrict(lines[1]);
  // 74 is 2 algorithm bytes, 8 key-id bytes and a 64-byte signature.
  if (!sig || sig->size() != 74) return sigFailure("the signature line is malformed");
  const auto global = base64::decodeStrict(lines[3]);
  if (!global || global->size() != crypto_sign_BYTES) return sigFailure("the global signature is malformed");

  const std::string_view algorithm = std::string_view(*sig).substr(0, 2);
  // "ED" means the signature was made over a digest of the data, "Ed" over the bytes themselves.
  const bool prehashed = algorithm == "ED";
  if (!prehashed && algorithm != "Ed") return sigFailure("the signature uses an unknown algorithm");

  std::array<std::uint8_t, 8> keyId{};
  std::memcpy(keyId.data(), sig->data() + 2, 8);
  // Comparing ids first gives a clearer failure than a bad signature would.
  if (keyId != key.keyId)
    return sigFailure("the signature was made with key " + keyIdText(keyId) + ", not with the configured key " +
                      keyIdText(key.keyId));

  const auto* signature = reinterpret_cast<const unsigned char*>(sig->data() + 10);
  int rc;
  if (prehashed) {
    // crypto_generichash_BYTES_MAX is 64, so this is an unkeyed BLAKE2b-512 digest of the whole
    // data.
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    rc = crypto_sign_verify_detached(signature, digest, sizeof digest, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                     key.key.data());
  }
  if (rc != 0) return sigFailure("the package does not match its signature");

  // The trusted comment is signed together with the signature, so it cannot be swapped.
  std::string globalData(sig->data() + 10, crypto_sign_BYTES);
  // globalData is the 64 signature bytes followed by the comment text after its "trusted comment:
  // " prefix.
  globalData.append(lines[2].substr(kTrusted.size()));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(globalData.data()), globalData.size(),
                                  key.key.data()) != 0)
    return sigFailure("the trusted comment does not match its signature");
  // Reached only when both the data signature and the global signature have been verified.
  return succeeded();
}

}  // namespace zembrola::minisign
