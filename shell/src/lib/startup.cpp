#include "lib/startup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "commands/register.h"
#include "core/bounded_run.h"
#include "core/context_thread.h"
#include "core/contract.h"
#include "core/day_store.h"
#include "core/dispatcher.h"
#include "core/quit_settle.h"
#include "core/shell_services.h"
#include "core/whole_file.h"
#include "lib/app_profile.h"
#include "lib/bridge.h"
#include "lib/page_scripts.h"
#include "lib/qt_app_handle.h"
#include "lib/quit_signals.h"
#include "lib/runtime.h"
#include "lib/scheme_handler.h"
#include "lib/single_instance.h"
#include "lib/web_page.h"

namespace zembrola {
namespace {

using Clock = std::chrono::steady_clock;
// From a quit signal or the window's close to the program's end, at most (a logout allows about
// this much); the store's close gets the last second of it.
constexpr std::chrono::seconds kQuitLimit{10};
constexpr std::chrono::seconds kStoreCloseShare{1};
// The store's close at any other end: a write in progress finishes, a call that hangs is left.
constexpr std::chrono::seconds kStoreCloseLimit{10};

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(kExitFatal);
}

QtMessageHandler qtDefaultMessages = nullptr;

// Qt's own fatal messages end the process with our fatal exit code; the rest print as usual.
void fatalMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (qtDefaultMessages) qtDefaultMessages(type, context, message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(kExitFatal);
}

void installFatalHandlers() {
  qtDefaultMessages = qInstallMessageHandler(fatalMessages);
  std::set_terminate([]() {
    std::string message = "fatal error on the main thread";
    if (auto e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        message = ex.what();
      } catch (...) {
      }
    }
    fatal(message);
  });
}

// Remote debugging only when a test build is asked for it; nothing else may switch it on.
void configureRemoteDebugging(std::optional<int> port) {
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.isEmpty()) {
    QList<QByteArray> kept;
    for (const QByteArray& f : flags.split(' '))
      if (!f.contains("remote-debugging") && !f.contains("remote-allow-origins")) kept << f;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", kept.join(' '));
  }
  if (port) qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + QByteArray::number(*port));
}

QString dataDirectory() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/share";
  return QDir(base).filePath("zembrola");
}

QString pageScriptSource() {
  QFile channel(":/qtwebchannel/qwebchannel.js");
  if (!channel.open(QIODevice::ReadOnly)) throw std::runtime_error("qwebchannel.js is missing from the Qt resources");
  QString source = QString::fromUtf8(channel.readAll());
  for (const PageScript& s : pageScripts()) {
    source += "\n;\n";
    source += QString::fromUtf8(s.source.data(), static_cast<qsizetype>(s.source.size()));
  }
  return source;
}

// Holds the window's close back and asks for the quit instead, until the quit lets it through:
// the page gets its last save first.
class CloseHold final : public QObject {
 public:
  CloseHold(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {}
  void letThrough() { through_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || through_) return QObject::eventFilter(watched, event);
    event->ignore();
    quit_();
    return true;
  }

 private:
  std::function<void()> quit_;
  bool through_ = false;
};

// The assembled shell: services, tables, profile, window and bridge.
class Shell {
 public:
  Shell(AppContext context, std::shared_ptr<days::DayStore> dayStore)
      : context_(std::move(context)), dayStore_(std::move(dayStore)) {}
  // The page must go before its profile (which the application object owns) when the loop ends
  // without the window being closed (the updater's exit).
  ~Shell() { delete view_.data(); }

  void build(const QString& dataDir) {
    app_ = std::make_shared<QtAppHandle>(context_);
    registerBuiltinCommands(commands_);
    registerShellServices(services_);
    registerNativeCommands(commands_, services_, context_.testPowers.caFile, dayStore_);
    // On the store's worker: checking a large database takes a moment, and the window need not
    // wait for it. The page's first day-store call comes after this open.
    runtime_.spawn([store = dayStore_]() {
      auto opened = store->open();
      if (!opened) {
        std::fprintf(stderr, "%s: %s\n", store->path().c_str(), opened.error().c_str());
      } else if (opened->movedAside) {
        std::fprintf(stderr, "%s was damaged and has been moved aside to %s\n", store->path().c_str(),
                     opened->movedAside->c_str());
      }
    }, TaskLane::Store);

    std::optional<QString> pageDir;
    if (context_.testPowers.pageDir) pageDir = QString::fromStdString(*context_.testPowers.pageDir);
    profile_ = createAppProfile(dataDir, context_.assets, qApp, pageDir);
    profile_->setHttpUserAgent(profile_->httpUserAgent() + " " + QString::fromStdString(contractMarker("userAgentMarker")) +
                               "/" + QString::fromStdString(context_.metadata.version));
    scriptSource_ = pageScriptSource();
  }

  void createWindows() {
    // A signal that came during the start ends the program before any window shows.
    if (quitSignalCaught()) return;
    const WindowSettings& w = context_.settings.windows.at(0);
    view_ = new QWebEngineView();
    view_->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new ShellPage(profile_, [this](const QUrl& url) { openExternal(url); }, view_);
    view_->setPage(page);

    QWebEngineScript script;
    script.setName(QStringLiteral("zembrola-bridge"));
    script.setSourceCode(scriptSource_);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    BridgeRouting routing{&commands_, &services_, &context_.authority, &runtime_, app_,
                          std::make_shared<NamedWindow>(w.label)};
    bridge_ = new Bridge(routing, page, page);
    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromStdString(contractTransport("webChannelObject")), bridge_);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);

    const QImage icon(context_.defaultIcon.data(), kDefaultIconSize, kDefaultIconSize, kDefaultIconSize * 4,
                      QImage::Format_RGBA8888);
    view_->setWindowIcon(QIcon(QPixmap::fromImage(icon.copy())));
    view_->setWindowTitle(QString::fromStdString(w.title));
    view_->setMinimumSize(w.minWidth, w.minHeight);
    view_->resize(w.width, w.height);
    if (w.center) {
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), view_->size());
        frame.moveCenter(screen->availableGeometry().center());
        view_->move(frame.topLeft());
      }
    }
    closeHold_ = new CloseHold([this]() { quitAfterLastSave(); }, view_);
    view_->installEventFilter(closeHold_);
    app_->setMainWindow(view_);
    view_->setUrl(QUrl(QString::fromStdString(contractOriginUrl()) + QString::fromStdString(w.url)));
    view_->show();
  }

  // The setup hook: starts the start-up title task and reports success.
  void setup() {
    std::shared_ptr<AppHandle> handle = app_;
    // Waits 100 ms on a timer (holding no worker), then looks the window up and lets it go.
    QTimer::singleShot(100, qApp, [this, handle]() {
      runtime_.spawn([handle]() { (void)handle->window("main"); });
    });
  }

  // A quit signal or the window's close: the page is asked for a last save of what the store has
  // not acknowledged; the store calls it has sent, and those it sends on their answers, are let
  // through within the bound; then the program ends as closing the window ends it.
  void quitAfterLastSave() {
    if (quitDeadline_) return;  // already on its way out
    quitDeadline_ = Clock::now() + kQuitLimit;
    if (!view_) {
      quit();
      return;
    }
    if (bridge_) bridge_->sendEvent(contractEvent("lastSave"));
    SettleLoop loop;
    loop.storeTally = [this]() { return runtime_.tally(TaskLane::Store); };
    loop.roundTrip = [page = QPointer<QWebEnginePage>(view_->page())](std::function<void()> back) {
      // A page whose renderer is gone sends nothing more, and would never answer the round trip.
      if (!page || page->renderProcessPid() == 0) {
        back();
        return;
      }
      page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [back](const QVariant&) { back(); });
    };
    loop.later = [](std::chrono::milliseconds delay, std::function<void()> fn) { QTimer::singleShot(delay, qApp, std::move(fn)); };
    settleStoreCalls(std::move(loop), *quitDeadline_ - kStoreCloseShare, [this]() { quit(); });
  }

  // When the store's close must be done by: the rest of the quit's bound, or the close's own.
  Clock::time_point storeCloseDeadline() const { return quitDeadline_.value_or(Clock::now() + kStoreCloseLimit); }

  // Waits until the store's worker has run every call given to it (usable after the shell is gone).
  std::function<void()> storeDrain() const { return runtime_.laneDrain(TaskLane::Store); }

  void raiseWindow() {
    if (!view_) return;
    if (view_->isMinimized()) view_->showNormal();
    view_->show();
    view_->raise();
    view_->activateWindow();
  }

 private:
  // Ends the program as closing the window does; the loop also ends when another window (a message
  // box) is still open.
  void quit() {
    if (closeHold_) closeHold_->letThrough();
    if (view_) view_->close();
    QCoreApplication::exit(0);
  }

  void openExternal(const QUrl& url) {
    const std::string target = url.toString(QUrl::FullyEncoded).toStdString();
    std::shared_ptr<AppHandle> handle = app_;
    runtime_.spawn(
        [handle, target]() {
          if (auto failed = handle->opener().open(target)) std::fprintf(stderr, "%s\n", failed->c_str());
        },
        TaskLane::SystemWait);
  }

  AppContext context_;
  std::shared_ptr<days::DayStore> dayStore_;
  CommandTable commands_;
  ServiceTable services_;
  QtTaskRunner runtime_;
  std::shared_ptr<QtAppHandle> app_;
  QWebEngineProfile* profile_ = nullptr;
  QString scriptSource_;
  QPointer<QWebEngineView> view_;
  QPointer<Bridge> bridge_;
  QPointer<CloseHold> closeHold_;
  std::optional<Clock::time_point> quitDeadline_;
};

}  // namespace

int run(const char* programPath, const BuildValues& values) {
  // First of all: a quit signal during the start ends the program with exit 0 at the next step,
  // with what the steps so far took (the lock) let go as at any end.
  const bool signalsCaught = catchQuitSignals();
  installFatalHandlers();
  registerAppScheme();
  configureRemoteDebugging(values.testPowers.debuggingPort);

  // The context is made on a thread of its own with a large stack.
  std::optional<AppContext> context;
  const ThreadRun made = runOnOwnThread("gen-app-context", kContextStackBytes,
                                        [&]() { context.emplace(createAppContext(values)); });
  if (!made.started) fatal("unable to create thread with 8MiB stack: " + made.startError);
  if (made.failure) {
    std::string message = "unknown failure";
    try {
      std::rethrow_exception(made.failure);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
    fatal(message + "\nthe generated application context failed during its creation");
  }
  if (quitSignalCaught()) return 0;

  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(context->metadata.packageName));
  QApplication::setApplicationVersion(QString::fromStdString(context->metadata.version));
  QApplication::setQuitOnLastWindowClosed(true);
  if (!signalsCaught) std::fprintf(stderr, "the quit signals could not be handled; they end the program at once\n");
  if (quitSignalCaught()) return 0;

  const QString dataDir = dataDirectory();
  if (!QDir().mkpath(dataDir)) fatal("error while running the application: cannot create " + dataDir.toStdString());

  SingleInstance instance(dataDir);
  const int waitMs = qEnvironmentVariableIsSet("ZEMBROLA_WAIT_FOR_LOCK") ? 15000 : 0;
  if (!instance.acquire(waitMs, quitSignalCaught)) {
    if (quitSignalCaught()) return 0;
    // Another process runs on the same storage: bring its window forward instead of a second one.
    instance.signalRunning();
    return 0;
  }
  if (quitSignalCaught()) return 0;

  // Only now, holding the lock: another instance's writes in progress are not ours to remove.
  const std::string journal = QDir(dataDir).filePath("temp-files").toStdString();
  sweepTempFiles(journal);
  setTempFileJournal(journal);

  // The day store lives beside the profile; it is opened in the background once the shell is built.
  auto dayStore = std::make_shared<days::DayStore>(dataDir.toStdString());
  Shell shell(std::move(*context), dayStore);
  // The store's close lets the calls already on its worker finish first. Qt ends the process with
  // exit(1) from inside its event handling when the X display goes away, with no event the program
  // could answer; the same close runs then. Either way it is bounded: a call that hangs never
  // keeps the program, and its lock, from ending.
  auto storeClose = std::make_shared<BoundedRun>([drain = shell.storeDrain(), store = dayStore]() {
    drain();
    store->close();
  });
  static std::weak_ptr<BoundedRun> closeAtExit;
  closeAtExit = storeClose;
  std::atexit([]() {
    if (auto close = closeAtExit.lock()) (void)close->finish(Clock::now() + kStoreCloseLimit);
  });
  quitOnSignals(&application, [&shell](int) { shell.quitAfterLastSave(); });
  try {
    shell.build(dataDir);
  } catch (const std::exception& e) {
    fatal(std::string("error while running the application: ") + e.what());
  }
  instance.onActivationRequest([&shell]() { shell.raiseWindow(); });

  // Once the event loop runs: the window, then the setup hook.
  QTimer::singleShot(0, &application, [&shell]() {
    try {
      shell.createWindows();
      shell.setup();
    } catch (const std::exception& e) {
      fatal(std::string("Failed to setup app: ") + e.what());
    }
  });
  const int code = application.exec();
  if (!storeClose->finish(shell.storeCloseDeadline()))
    std::fprintf(stderr, "%s: the day store was still busy at the end; it was left to the process's end\n",
                 dayStore->path().c_str());
  return code;
}

}  // namespace zembrola
