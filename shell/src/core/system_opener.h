#pragma once
// The system opener: `xdg-open` started with an argument vector (never through a shell).
#include <optional>
#include <string>

#include "core/app_handle.h"

namespace zembrola {

class XdgOpener final : public OpenerService {
 public:
  explicit XdgOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  // Starts the opener with the text as its one argument (never through a shell) and waits
  // briefly for a refusal, which it answers as an OS error text.
  std::optional<std::string> open(const std::string& target) override;

 private:
  std::string program_;
};

}  // namespace zembrola
