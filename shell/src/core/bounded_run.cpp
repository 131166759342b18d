/*
 * Runs the stored task once on a detached thread, and lets finish wait on the shared State for
 * completion, bounded by the first deadline.
 */
#include "core/bounded_run.h"

#include <system_error>
#include <thread>

namespace zembrola {

BoundedRun::BoundedRun(std::function<void()> task) : task_(std::move(task)) {}

bool BoundedRun::finish(Clock::time_point deadline) {
  std::unique_lock lock(state_->mutex);
  if (!state_->started) {
    state_->started = true;
    state_->deadline = deadline;
    try {
      std::thread([task = task_, state = state_]() {
        task();
        std::lock_guard done(state->mutex);
        state->done = true;
        state->ended.notify_all();
      }).detach();
    } catch (const std::system_error&) {
      return false;
    }
  }
  // Later calls reuse the deadline stored by the first call.
  return state_->ended.wait_until(lock, state_->deadline, [this]() { return state_->done; });
}

}  // namespace zembrola
