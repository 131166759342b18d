/*
 * Defines the build facts declared in the header; most come from macros set by the build, while
 * the package name, description and authors are fixed text.
 */
#include "build_info.h"

namespace zembrola::build {
const char* const kProductName = ZEMBROLA_PRODUCT_NAME;
const char* const kVersion = ZEMBROLA_APP_VERSION;
const char* const kIdentifier = ZEMBROLA_IDENTIFIER;
const char* const kPackageName = "zembrola";
const char* const kDescription = "Zembrola - 专业的彩票投注风险分析与盈亏计算工具";
const char* const kAuthors = "Zembrola";
const char* const kUpdateEndpoint = ZEMBROLA_UPDATE_ENDPOINT;
const char* const kUpdatePublicKey = ZEMBROLA_UPDATE_PUBKEY;
}  // namespace zembrola::build
