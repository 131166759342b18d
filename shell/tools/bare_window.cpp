// A bare web window for the start-up bench: the program's engine, profile and zembrola://app/
// scheme, serving one blank page, with none of the program's own page, bridge or services.
// Same data-folder and debugging variables as the program (XDG_DATA_HOME, ZEMBROLA_REMOTE_DEBUGGING_PORT).
#include <QApplication>
#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "core/asset_table.h"
#include "core/contract.h"
#include "lib/app_profile.h"
#include "lib/scheme_handler.h"

int main(int argc, char** argv) {
  zembrola::registerAppScheme();
  const QByteArray port = qgetenv("ZEMBROLA_REMOTE_DEBUGGING_PORT");
  if (port.toInt() > 0) qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + port);
  QApplication app(argc, argv);

  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  const QString dataDir = QDir(base).filePath("zembrola-bare-window");
  QDir().mkpath(dataDir);

  QWebEngineProfile* profile = zembrola::createAppProfile(dataDir, zembrola::embeddedAssets(), &app);
  QWebEngineView view;
  view.setPage(new QWebEnginePage(profile, &view));
  view.setWindowTitle(QStringLiteral("bare window"));
  view.resize(1310, 800);
  view.setUrl(QUrl(QString::fromStdString(zembrola::contractOriginUrl())));
  view.show();
  return app.exec();  // the view, and its page with it, goes before the application and the profile
}
