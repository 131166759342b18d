#pragma once
// Installing an update on Linux: the package is the program's executable for this architecture.
// It replaces the running executable whole, the new executable is started and this process ends
// with exit code 0, so the call that asked for the update is never answered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/updater.h"

namespace zembrola::updater {

// Whether the bytes are an ELF executable for x86-64 (64-bit, little-endian, EM_X86_64).
[[nodiscard]] bool isX8664Elf(std::string_view bytes);

// The running program's executable (/proc/self/exe).
[[nodiscard]] std::string runningExecutable();

// Starts an executable with no arguments and this environment (plus `extraEnv`, "NAME=value"
// entries), without waiting for it.
[[nodiscard]] Status startDetached(const std::string& executable, const std::vector<std::string>& extraEnv = {});

// Ends the process after the executable was replaced; it must not return. The default starts the
// new executable and ends at once with exit code 0.
using HandOver = std::function<void(const std::string& newExecutable)>;
[[noreturn]] void startAndExit(const std::string& newExecutable);

class SelfReplaceInstaller final : public Installer {
 public:
  SelfReplaceInstaller(std::string executable, HandOver handOver = startAndExit)
      : m_executable(std::move(executable)), m_handOver(std::move(handOver)) {}
  // Returns only on failure; every failure text begins "install failed: ", and a folder that
  // cannot be written to says "permission".
  [[nodiscard]] Status install(std::string_view package) override;

  // The replacement alone, without the hand-over (for tests).
  [[nodiscard]] Status replace(std::string_view package);

 private:
  std::string m_executable;
  HandOver m_handOver;
};

}  // namespace zembrola::updater
