#pragma once
// The system opener: `xdg-open` started with an argument vector (never through a shell).
#include <chrono>
#include <optional>
#include <string>

#include "core/app_handle.h"

namespace zembrola {

// How long the opener is waited for. xdg-open without a handler for the text gives up after a few
// seconds (3.9 s on Debian 12 for a mailto: address with no mail program); a handler that is still
// running after this long (a browser, a mail program) has taken the text.
inline constexpr std::chrono::milliseconds kOpenerWait{15000};

class XdgOpener final : public OpenerService {
 public:
  // `passOutput`: the opener's own output goes to ours (debugging); it is dropped otherwise, since
  // it quotes the text it was given (a mail link holds the user's address and message).
  explicit XdgOpener(std::string program = "xdg-open", std::chrono::milliseconds wait = kOpenerWait,
                     bool passOutput = false)
      : program_(std::move(program)), wait_(wait), passOutput_(passOutput) {}
  // Starts the opener with the text as its one argument and waits for it to end: exit code 0 is
  // success, any other code a failure (as an OS error text), and still running at the end of the
  // wait a success. A text that would read as an option is handed over as a relative path.
  std::optional<std::string> open(const std::string& target) override;

 private:
  std::string program_;
  std::chrono::milliseconds wait_;
  bool passOutput_;
};

}  // namespace zembrola
