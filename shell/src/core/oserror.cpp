#include "core/oserror.h"

#include <cerrno>
#include <cstring>

namespace zembrola {

std::string osErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r returns the message, which may or may not live in the buffer.
  const char* message = strerror_r(code, buffer, sizeof buffer);
  std::string text = message ? message : "Unknown error";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
    text.pop_back();
  return text + " (os error " + std::to_string(code) + ")";
}

std::string lastOsErrorText() { return osErrorText(errno); }

}  // namespace zembrola
