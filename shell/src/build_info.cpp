#include "build_info.h"

namespace zembrola::build {
const char* const kProductName = ZEMBROLA_PRODUCT_NAME;
const char* const kVersion = ZEMBROLA_APP_VERSION;
const char* const kIdentifier = ZEMBROLA_IDENTIFIER;
const char* const kUpdateEndpoint = ZEMBROLA_UPDATE_ENDPOINT;
const char* const kUpdatePublicKey = ZEMBROLA_UPDATE_PUBKEY;
}  // namespace zembrola::build
