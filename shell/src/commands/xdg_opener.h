#pragma once
// The system opener on Linux: xdg-open, started directly (never through a shell) with the text as
// its one argument, so nothing in the text is interpreted as shell syntax.
#include <optional>
#include <string>

#include "core/app_handle.h"

namespace zembrola::commands {

class XdgOpener final : public OpenerService {
 public:
  // `program` is "xdg-open" (looked up on PATH) or a stand-in for tests.
  explicit XdgOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}
  // Nothing on success, else "message (os error N)". A path that names nothing on disk and is no
  // address fails with the system's not-found text without starting the program; a refusal of
  // xdg-open within its first two seconds is told by its exit code.
  std::optional<std::string> open(const std::string& target) override;

 private:
  std::string m_program;
};

// The program the shell's opener uses: xdg-open, or in test builds ZEMBROLA_TEST_OPENER.
[[nodiscard]] std::string defaultOpenerProgram();

}  // namespace zembrola::commands
