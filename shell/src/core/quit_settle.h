#pragma once
// Before the program ends on a signal or a window close, the store calls the page has already sent
// reach the store and are answered, and so are the calls the page sends in answer to them (the
// next step of a save, or a change made while a save was out). The page's channel keeps its order,
// so once a round trip to the page has come back, every call the page sent before it is in the
// shell. The wait therefore ends only when a whole round trip, started after the store's lane went
// idle (and its answers were sent), brought no new call; or at the deadline.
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
