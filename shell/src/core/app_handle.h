#pragma once
// What a command reaches through the application handle: the build-time facts and the shell's
// services. The Qt layer implements these; unit tests use fakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace zembrola {

// The application's build-time facts, read-only for the life of the process.
struct AppMetadata {
  std::string name;         // product name, "Zembrola"
  std::string version;      // standard semantic-version text, "3.1.5"
  std::string description;
  std::string authors;      // one text, not a list
  std::string packageName;  // lower-case package name, "zembrola"
};

// Settings of the updater service ("updater" in the service settings).
struct UpdaterSettings {
  bool dangerousInsecureTransportProtocol = false;
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of a two-line minisign public-key file
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" for every file
};

// A save-dialog request as the dialog service takes it.
struct SaveDialogRequest {
  std::optional<std::string> proposedName;  // shown unchanged in the name box
  std::vector<FileFilter> filters;          // in order; an empty extension list is kept
};

// The dialog service. Calls may come from any thread.
class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows the save dialog and blocks the calling (worker) thread until it closes; nothing when
  // cancelled or when no dialog can be shown. Never call it on the event-loop thread.
  virtual std::optional<std::string> saveFile(const SaveDialogRequest& request) = 0;
  // A plain-text message box; `done` runs once when it closes. Does not block.
  virtual void message(const std::string& text, std::function<void()> done) = 0;
  // A plain-text confirmation box; `done` runs once with the choice. Does not block.
  virtual void confirm(const std::string& text, std::function<void(bool)> done) = 0;
};

// The system opener: hands one text to the system's default handler, naming no program.
class OpenerService {
 public:
  virtual ~OpenerService() = default;
  // Nothing on success, else the failure text ("message (os error N)").
  virtual std::optional<std::string> open(const std::string& target) = 0;
};

// The system clipboard (text only).
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual std::optional<std::string> readText() = 0;  // nothing when the clipboard holds no text
  virtual void writeText(const std::string& text) = 0;
};

// Paths the file service may write to: exactly those the save dialog handed out.
class FileScope {
 public:
  virtual ~FileScope() = default;
  virtual void allow(const std::string& path) = 0;
  virtual bool allowed(const std::string& path) const = 0;
};

// A window of the shell, by label. The window commands take it and leave it untouched.
class WindowHandle {
 public:
  virtual ~WindowHandle() = default;
  virtual std::string label() const = 0;
};

// The application handle a command receives with its request.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual const AppMetadata& metadata() const = 0;
  virtual const UpdaterSettings& updaterSettings() const = 0;
  virtual DialogService& dialogs() = 0;
  virtual OpenerService& opener() = 0;
  virtual ClipboardService& clipboard() = 0;
  virtual FileScope& fileScope() = 0;
  // The window with this label, or none (closed).
  virtual std::shared_ptr<WindowHandle> window(const std::string& label) = 0;
  // Ends the process with this code (the updater's end after a successful install).
  [[noreturn]] virtual void exitProcess(int code) = 0;
  // Starts the program again and ends this process.
  [[noreturn]] virtual void restart() = 0;
};

}  // namespace zembrola
