#pragma once
// What a test build lets its environment choose. Only the test build's own entry fills it in
// (src/test_powers.cpp, compiled with ZEMBROLA_TEST_BUILD); a release build reads none of these
// variables, so none of them can turn a shipped program into one that trusts another page, feed,
// key or certificate, or that opens a debugging port.
#include <optional>
#include <string>

namespace zembrola {

struct TestPowers {
  std::optional<std::string> pageDir;          // ZEMBROLA_TEST_PAGE_DIR: a page build served instead of the embedded one
  std::optional<std::string> updateEndpoint;   // ZEMBROLA_TEST_UPDATE_ENDPOINT: a local update feed
  std::optional<std::string> updatePublicKey;  // ZEMBROLA_TEST_UPDATE_PUBKEY: the key that signs its packages
  std::optional<std::string> caFile;           // ZEMBROLA_TEST_CA_FILE: trust roots of the local test servers
  std::optional<int> debuggingPort;            // ZEMBROLA_REMOTE_DEBUGGING_PORT: remote debugging on 127.0.0.1
};

}  // namespace zembrola
