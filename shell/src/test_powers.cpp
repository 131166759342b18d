// The test powers of this program: read from the environment in a test build, none otherwise.
#include <cstdlib>
#include <string>

#include "build_info.h"

namespace zembrola::build {

#ifdef ZEMBROLA_TEST_BUILD
namespace {

// Returns the named environment variable, or nothing when it is unset or set to an empty string,
// so both cases read as absent.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Accepts one to five decimal digits with a value from 1 to 65535. "8080" gives 8080, while "0"
// and "70000" fail the range check and "+80" or " 80" fail the digit check. Checking digits and
// length before std::stoi means stoi never sees a sign, a space or a number too large for int.
std::optional<int> port(const char* name) {
  const auto text = variable(name);
  if (!text || text->find_first_not_of("0123456789") != std::string::npos || text->size() > 5) return std::nullopt;
  const int value = std::stoi(*text);
  if (value <= 0 || value >= 65536) return std::nullopt;
  return value;
}

}  // namespace

// Reads each power on its own, so any variable left unset only leaves its own field empty.
TestPowers testPowers() {
  TestPowers powers;
  powers.pageDir = variable("ZEMBROLA_TEST_PAGE_DIR");
  powers.updateEndpoint = variable("ZEMBROLA_TEST_UPDATE_ENDPOINT");
  powers.updatePublicKey = variable("ZEMBROLA_TEST_UPDATE_PUBKEY");
  powers.caFile = variable("ZEMBROLA_TEST_CA_FILE");
  powers.debuggingPort = port("ZEMBROLA_REMOTE_DEBUGGING_PORT");
  return powers;
}
#else
// Outside a test build no environment variable is read and every field stays empty.
TestPowers testPowers() { return {}; }
#endif

}  // namespace zembrola::build
