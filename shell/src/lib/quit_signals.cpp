/*
 * Turns termination signals into event-loop calls through a pipe. The handler records the signal
 * and writes its number as one byte. A socket notifier on the read end then passes each byte to
 * the quit function. catchQuitSignals must run first, since quitOnSignals does nothing without the
 * pipe.
 */
#include "lib/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace zembrola {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends, made once per process.
int g_pipe[2] = {-1, -1};
// Set by the handler and never cleared, so quitSignalCaught stays true once any quit signal
// arrived.
volatile sig_atomic_t g_caught = 0;

void onSignal(int signal) {
  // Only async-signal-safe calls here: one write, and errno kept for the code it interrupted.
  const int saved = errno;
  g_caught = 1;
  const unsigned char byte = static_cast<unsigned char>(signal);
  (void)!::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool catchQuitSignals() {
  // Installed once per process. Later calls return the first attempt's result.
  static const bool installed = []() {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted slow system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    bool all = true;
    // Every signal is tried even after one fails. The result is true only if all were installed.
    for (int signal : kQuitSignals) all = ::sigaction(signal, &action, nullptr) == 0 && all;
    return all;
  }();
  return installed;
}

bool quitSignalCaught() { return g_caught != 0; }

void quitOnSignals(QObject* owner, std::function<void(int)> quit) {
  if (g_pipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, owner);
  // Reads until the non-blocking pipe is empty, so each signal that arrived is passed on.
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [quit = std::move(quit)]() {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) quit(byte);
  });
}

}  // namespace zembrola
