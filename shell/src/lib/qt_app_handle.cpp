#include "lib/qt_app_handle.h"

#include <QCoreApplication>
#include <thread>

#include "core/updater_install.h"
#include "lib/gui_thread.h"

namespace zembrola {

std::shared_ptr<WindowHandle> QtAppHandle::window(const std::string& label) {
  const bool open = runOnGui([this]() { return !mainWindow_.isNull(); });
  if (label != "main" || !open) return nullptr;
  return std::make_shared<NamedWindow>(label);
}

void QtAppHandle::exitProcess(int code) {
  postToGui([code]() { QCoreApplication::exit(code); });
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));  // the process ends around us
}

void QtAppHandle::restart() {
  postToGui([this]() {
    if (beforeRestart_) beforeRestart_();
    // Started as the updater starts the new program: it inherits none of our descriptors, and it
    // waits until this process has gone.
    (void)updater::startDetached(updater::runningExecutable(), {"ZEMBROLA_WAIT_FOR_LOCK=1"});
    QCoreApplication::exit(0);
  });
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace zembrola
