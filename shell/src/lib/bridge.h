#pragma once
// The shell side of the page bridge: one web-channel object that takes the page's requests and
// delivers every reply exactly once. Calls are accepted only while our page shows in window `main`.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "core/access.h"
#include "core/app_handle.h"
#include "core/dispatcher.h"
#include "core/shell_services.h"

class QWebEnginePage;

namespace zembrola {

struct BridgeRouting {
  const CommandTable* commands = nullptr;
  const ServiceTable* services = nullptr;
  const AccessAuthority* access = nullptr;
  TaskRunner* runtime = nullptr;
  std::shared_ptr<AppHandle> app;
  std::shared_ptr<WindowHandle> window;  // the window this bridge's page lives in
};

class Bridge final : public QObject {
  Q_OBJECT
 public:
  Bridge(BridgeRouting routing, QWebEnginePage* page, QObject* parent = nullptr);

  // A request text from the page: {id, cmd, args, headers, bytes}.
  Q_INVOKABLE void post(const QString& text);

  // Sends one message text to the page (used by responders and channels from any thread).
  void deliverFromAnyThread(QString text);
  // Tells the page an event of the contract's events table, with no payload (on the bridge's thread).
  void sendEvent(const std::string& name);

 signals:
  void deliver(const QString& text);

 private:
  bool callerIsOurPage() const;

  BridgeRouting routing_;
  QPointer<QWebEnginePage> page_;
};

// True when the address is our embedded origin (zembrola://app/...).
bool isAppOrigin(const QUrl& url);

}  // namespace zembrola
