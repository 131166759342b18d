/*
 * Adapts the Qt shell to the application handle: metadata and updater settings are read from the
 * context, and each service accessor hands out a member the handle owns. Only window `main`
 * exists. A fresh handle for it is made on each lookup, as long as the widget given to
 * setMainWindow still lives. The guarded pointer clears itself when that widget is destroyed.
 */
#pragma once
// The application handle of the Qt shell: build-time facts and the services, reachable from any thread.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/app_context.h"
#include "core/file_scope.h"
#include "core/system_opener.h"
#include "lib/qt_services.h"
#include "lib/web_page.h"

namespace zembrola {

class NamedWindow final : public WindowHandle {
 public:
  explicit NamedWindow(std::string label) : label_(std::move(label)) {}
  std::string label() const override { return label_; }

 private:
  std::string label_;
};

class QtAppHandle final : public AppHandle {
 public:
  explicit QtAppHandle(const AppContext& context)
      : context_(context),
        dialogs_(QString::fromStdString(context.metadata.name)),
        opener_("xdg-open", kOpenerWait, pageConsoleToStandardError()) {}

  const AppMetadata& metadata() const override { return context_.metadata; }
  const UpdaterSettings& updaterSettings() const override { return context_.settings.updater; }
  DialogService& dialogs() override { return dialogs_; }
  OpenerService& opener() override { return opener_; }
  ClipboardService& clipboard() override { return clipboard_; }
  FileScope& fileScope() override { return scope_; }
  std::shared_ptr<WindowHandle> window(const std::string& label) override;
  [[noreturn]] void exitProcess(int code) override;
  [[noreturn]] void restart() override;

  // Event-loop thread only.
  void setMainWindow(QWidget* window) {
    mainWindow_ = window;
    // Dialogs take the same window as parent, so they open over it.
    dialogs_.setParentWindow(window);
  }
  void onRestart(std::function<void()> beforeRestart) { beforeRestart_ = std::move(beforeRestart); }

 private:
  // Held by reference, so the context must outlive this handle.
  const AppContext& context_;
  QtDialogs dialogs_;
  XdgOpener opener_;
  QtClipboard clipboard_;
  GrantedPaths scope_;
  QPointer<QWidget> mainWindow_;
  // Runs on the event loop just before restart starts the new process and exits.
  std::function<void()> beforeRestart_;
};

}  // namespace zembrola
