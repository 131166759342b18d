#pragma once
// Facts compiled into the program (set by the build).
namespace zembrola::build {
extern const char* const kProductName;
extern const char* const kVersion;
extern const char* const kIdentifier;
extern const char* const kPackageName;
extern const char* const kDescription;
extern const char* const kAuthors;
extern const char* const kUpdateEndpoint;
extern const char* const kUpdatePublicKey;
}  // namespace zembrola::build
