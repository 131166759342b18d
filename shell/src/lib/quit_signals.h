#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, a logout, Ctrl+C, a closed terminal) end the program the
// way closing its window does. They are caught from the first instant of the start: the handler
// only notes the signal and writes its number into a pipe; before the event loop runs, the start
// looks at the note between its steps, and once it runs the loop reads the pipe and runs the quit
// on its own thread.
#include <QObject>
#include <functional>

namespace zembrola {

// Installs the handlers for the rest of the process, the first time it is called (a signal that
// comes while the program is already ending changes nothing). False when the pipe or a handler
// could not be set up; the signals then keep their default effect.
bool catchQuitSignals();

// Whether one of the signals has come since catchQuitSignals().
bool quitSignalCaught();

// Watches the pipe with a notifier owned by `owner`: `quit` runs on the event-loop thread once per
// signal received, those that came before this call included.
void quitOnSignals(QObject* owner, std::function<void(int signal)> quit);

}  // namespace zembrola
