#include "lib/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QThread>

namespace zembrola {

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent),
      lockPath_(QDir(dataDir).filePath("instance.lock")),
      socketPath_(QDir(dataDir).filePath("instance.sock")) {}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire(int waitMs, const std::function<bool()>& stopWaiting) {
  // Short steps, so a quit while waiting is answered within a tenth of a second.
  constexpr int kStepMs = 20;
  const QByteArray path = lockPath_.toLocal8Bit();
  lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return false;
  for (int waited = 0; flock(lockFd_, LOCK_EX | LOCK_NB) != 0; waited += kStepMs) {
    if (waited >= waitMs || (stopWaiting && stopWaiting())) {
      ::close(lockFd_);
      lockFd_ = -1;
      return false;
    }
    QThread::msleep(kStepMs);
  }
  // We hold the lock, so a socket file left over is stale.
  QLocalServer::removeServer(socketPath_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(socketPath_);
  connect(server_, &QLocalServer::newConnection, this, [this]() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      s->disconnectFromServer();
      if (activate_) activate_();
    }
  });
  return true;
}

void SingleInstance::signalRunning() {
  // The running process may still be starting; try for a few seconds.
  for (int attempt = 0; attempt < 30; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(200)) {
      socket.write("raise\n");
      socket.waitForBytesWritten(200);
      socket.disconnectFromServer();
      return;
    }
    QThread::msleep(100);
  }
}

void SingleInstance::release() {
  if (server_) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

}  // namespace zembrola
