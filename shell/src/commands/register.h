#pragma once
// The hook through which the native commands and the updater's services join the dispatcher.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/day_store.h"
#include "core/http.h"
#include "core/updater.h"

namespace zembrola {

class AppHandle;
class CommandTable;
class ServiceTable;

namespace commands {
class LineSink;
}

// What the commands take from the system; tests replace it (local trust roots, fake installer).
struct NativeDeps {
  // A new HTTP client per call, as the download command and the updater's requests want.
  std::function<std::unique_ptr<http::Client>(bool httpsOnly)> makeHttpClient;
  // The installer of verified packages; the app handle ends the process after a self-update.
  std::function<std::shared_ptr<updater::Installer>(const std::shared_ptr<AppHandle>& app)> makeInstaller;
  // Where install_update writes its lines.
  std::shared_ptr<commands::LineSink> lines;
  std::string target;  // the manifest's platform key
  // The day store the day-store commands serve; without one they stay unavailable.
  std::shared_ptr<days::DayStore> dayStore;
};

// `trustRoots`: a test build's roots for its local servers; the system store otherwise.
[[nodiscard]] NativeDeps systemDeps(std::optional<std::string> trustRoots = std::nullopt);

// Called once at start-up, after the shell's own commands and services are in the tables.
void registerNativeCommands(CommandTable& commands, ServiceTable& services, std::optional<std::string> trustRoots,
                            std::shared_ptr<days::DayStore> dayStore);
void registerNativeCommandsWith(CommandTable& commands, ServiceTable& services, NativeDeps deps);

}  // namespace zembrola
