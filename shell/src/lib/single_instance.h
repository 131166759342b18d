#pragma once
// One program per data folder: a second start hands over to the running one and ends.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace zembrola {

class SingleInstance final : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the folder's lock; false when another process holds it. `waitMs` retries that long, or
  // until `stopWaiting` answers true.
  bool acquire(int waitMs = 0, const std::function<bool()>& stopWaiting = {});
  // Asks the running process to raise its window (second start).
  void signalRunning();
  // Called in the running process when a second start asks for the window.
  void onActivationRequest(std::function<void()> handler) { activate_ = std::move(handler); }
  // Lets go of the lock and the socket (before a restart).
  void release();

 private:
  QString lockPath_;
  QString socketPath_;
  int lockFd_ = -1;
  QLocalServer* server_ = nullptr;
  std::function<void()> activate_;
};

}  // namespace zembrola
