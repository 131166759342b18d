/*
 * Keeps the shell's page on its own origin. ShellPage allows any address isAppOrigin accepts, lets
 * subframes load only about: addresses, and passes external main-frame addresses to the opener.
 * Each new-window request gets a PopupCatcher, which takes the first main-frame address, passes it
 * on if external, and deletes itself.
 */
#include "lib/web_page.h"

#include <QTimer>

#include "lib/bridge.h"

namespace zembrola {

bool isExternalAddress(const QUrl& url) {
  const QString s = url.scheme();
  return s == "http" || s == "https" || s == "mailto" || s == "tel";
}

bool pageConsoleToStandardError() {
  // Read once, at the first call; later changes to the environment have no effect.
  static const bool on = qEnvironmentVariableIsSet("ZEMBROLA_DEBUG_CONSOLE");
  return on;
}

void ShellPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                         const QString& source) {
  if (pageConsoleToStandardError()) QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  if (isAppOrigin(url)) return true;
  if (!isMainFrame) {
    // Frames of other origins are never loaded: only our own page may reach the bridge.
    return url.scheme() == "about";
  }
  if (isExternalAddress(url) && openExternal_) openExternal_(url);
  // Every other main-frame address is refused, even one just handed to the opener, so the page
  // stays where it is.
  return false;
}

QWebEnginePage* ShellPage::createWindow(WebWindowType) {
  return new PopupCatcher(profile(), openExternal_, this);
}

PopupCatcher::PopupCatcher(QWebEngineProfile* profile, ExternalOpen openExternal, QObject* parent)
    : QWebEnginePage(profile, parent), openExternal_(std::move(openExternal)) {
  // A new window that never navigates anywhere is dropped after a while.
  QTimer::singleShot(30000, this, &QObject::deleteLater);
}

bool PopupCatcher::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  if (isMainFrame && !handled_) {
    handled_ = true;
    if (isExternalAddress(url) && openExternal_) openExternal_(url);
    // Deleted on the next turn of the loop, not at once, because this call is still running on the
    // page.
    QTimer::singleShot(0, this, &QObject::deleteLater);
  }
  return false;
}

}  // namespace zembrola
