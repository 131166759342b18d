#pragma once
// Operating-system error texts as the commands report them: "<system message> (os error N)".
#include <string>

namespace zembrola {

[[nodiscard]] std::string osErrorText(int code);

// The text of the calling thread's current errno.
[[nodiscard]] std::string lastOsErrorText();

}  // namespace zembrola
