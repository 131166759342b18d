#pragma once
// A task on the way out of the program that must not hold up its end (closing the day store while
// a long call holds it): it runs once, on a thread of its own, and nobody waits for it past the
// deadline set when it was started. A task left running then ends with the process.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace zembrola {

class BoundedRun {
 public:
  using Clock = std::chrono::steady_clock;
  explicit BoundedRun(std::function<void()> task);

  // Starts the task the first time, with this deadline; every call waits until the task has ended
  // or the first deadline has passed, and answers whether it ended. False as well when no thread
  // could be started for it (the task then never runs).
  bool finish(Clock::time_point deadline);

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool done = false;
    Clock::time_point deadline;
  };
  std::function<void()> task_;
  // Shared with the task's thread, which may outlive the caller.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zembrola
