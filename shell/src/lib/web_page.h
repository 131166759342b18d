#pragma once
// The page of window `main`: it stays on the embedded origin. Navigation elsewhere is refused, and
// web, mail and phone addresses go to the system opener instead (new windows included).
#include <QWebEnginePage>
#include <functional>

namespace zembrola {

using ExternalOpen = std::function<void(const QUrl&)>;

// Whether the system opener takes this address (http, https, mailto, tel).
bool isExternalAddress(const QUrl& url);

// Whether the page's console messages, and the system opener's output, go to standard error: only
// when ZEMBROLA_DEBUG_CONSOLE is set. The engine's own messages quote the addresses the page calls
// (a refused webhook with its token, say), which the page cannot clean, and the opener's quote the
// mail link with the user's message, so a default run writes none of them.
bool pageConsoleToStandardError();

class ShellPage final : public QWebEnginePage {
  Q_OBJECT
 public:
  ShellPage(QWebEngineProfile* profile, ExternalOpen openExternal, QObject* parent = nullptr)
      : QWebEnginePage(profile, parent), openExternal_(std::move(openExternal)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;

 private:
  ExternalOpen openExternal_;
};

// A page that exists only to catch the address a new-window request goes to, then goes away.
class PopupCatcher final : public QWebEnginePage {
  Q_OBJECT
 public:
  PopupCatcher(QWebEngineProfile* profile, ExternalOpen openExternal, QObject* parent = nullptr);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

 private:
  ExternalOpen openExternal_;
  bool handled_ = false;
};

}  // namespace zembrola
