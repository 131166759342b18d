#pragma once
// Before the program ends on a signal, the store calls the page has already sent reach the store
// and are answered, as they do when the window is closed. The page's channel keeps its order, so
// once a round trip to the page has come back, every call the page sent before it is in the shell.
// The wait ends when the store's lane is idle and a whole round trip brought no new call (an
// answer can make the page send the next step of its save), or at the deadline.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zembrola {

// How many of a lane's tasks have been given to it and how many have finished.
struct LaneTally {
  std::uint64_t started = 0;
  std::uint64_t finished = 0;
};

// What the wait needs of the event loop it runs on.
struct SettleLoop {
  std::function<LaneTally()> storeTally;
  // Calls `back` once the page has run a script sent now; never, when there is no page to answer.
  std::function<void(std::function<void()> back)> roundTrip;
  // Runs `fn` on the loop after `delay`; with no delay, after the events already queued.
  std::function<void(std::chrono::milliseconds delay, std::function<void()> fn)> later;
};

// Starts the wait; `settled` runs once, on the loop, when it ends.
void settleStoreCalls(SettleLoop loop, std::chrono::steady_clock::time_point deadline, std::function<void()> settled);

}  // namespace zembrola
