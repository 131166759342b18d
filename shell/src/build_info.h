#pragma once
// Facts compiled into the program (set by the build).
#include "core/test_powers.h"

namespace zembrola::build {
extern const char* const kProductName;
extern const char* const kVersion;
extern const char* const kIdentifier;
extern const char* const kPackageName;
extern const char* const kDescription;
extern const char* const kAuthors;
extern const char* const kUpdateEndpoint;
extern const char* const kUpdatePublicKey;
// What the environment may choose in a test build; nothing in a release build.
TestPowers testPowers();
}  // namespace zembrola::build
