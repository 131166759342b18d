#pragma once
// minisign signatures, checked with libsodium: the key id, the signature over the data (legacy
// "Ed" over the bytes, prehashed "ED" over their BLAKE2b-512 digest) and the global signature over
// the signature and its trusted comment.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace zembrola::minisign {

struct PublicKey {
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 32> key{};
};

// Reads the text of a minisign public-key file (a comment line and the key line).
[[nodiscard]] Outcome<PublicKey> parsePublicKeyFile(std::string_view fileText);

// Reads the form the updater settings hold: standard base64 of the public-key file's text.
[[nodiscard]] Outcome<PublicKey> parsePublicKeySetting(std::string_view base64Text);

// Verifies `data` against the text of a .minisig file. Every failure text names the signature.
[[nodiscard]] Status verify(const PublicKey& key, std::string_view signatureFileText, std::string_view data);

// Key ids are shown as 16 upper-case hex digits, the id read little-endian, leading zeros kept
// (the minisign tool itself drops them).
[[nodiscard]] std::string keyIdText(const std::array<std::uint8_t, 8>& keyId);

}  // namespace zembrola::minisign
