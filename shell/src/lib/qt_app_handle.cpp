#include "lib/qt_app_handle.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <thread>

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
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEMBROLA_WAIT_FOR_LOCK", "1");  // the new process waits until this one has gone
    process.setProcessEnvironment(env);
    process.startDetached();
    QCoreApplication::exit(0);
  });
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace zembrola
