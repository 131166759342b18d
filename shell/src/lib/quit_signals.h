#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, a logout, Ctrl+C, a closed terminal) end the program the
// way closing its window does. The handler only writes the signal's number into a pipe; the event
// loop reads it and runs the quit on its own thread.
#include <QObject>
#include <functional>

namespace zembrola {

// Installs the handlers for the rest of the process (a signal that comes while the program is
// already ending finds the loop gone and changes nothing) and watches the pipe with a notifier
// owned by `owner`. `quit` runs on the event-loop thread, once per signal received. False when the
// pipe or a handler could not be set up; the signals then keep their default effect.
bool quitOnSignals(QObject* owner, std::function<void(int signal)> quit);

}  // namespace zembrola
