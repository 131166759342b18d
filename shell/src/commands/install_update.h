#pragma once
// install_update: check, download, verify and install in one call, reporting its progress as lines
// on standard output and each failure as a line on standard error and as the call's answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/command.h"
#include "core/updater.h"

namespace zembrola::commands {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void out(const std::string& line) = 0;  // one line on standard output
  virtual void err(const std::string& line) = 0;  // one line on standard error
};

// Writes each line with its line feed and flushes, so the lines show as they happen.
class StdStreams final : public LineSink {
 public:
  void out(const std::string& line) override;
  void err(const std::string& line) override;
};

using UpdaterProvider = std::function<Outcome<std::shared_ptr<updater::Updater>>()>;

// The answer, or nothing when the call must stay unanswered: after a successful installation
// `restart` is called, which does not return in the program.
[[nodiscard]] std::optional<CommandResult> installUpdate(const UpdaterProvider& provider, LineSink& lines,
                                                         const std::function<void()>& restart);

}  // namespace zembrola::commands
