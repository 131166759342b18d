#pragma once
// The asynchronous run time: starts a task that nobody waits for.
#include <functional>

namespace zembrola {

// The workers a task runs on. A task that waits on the user (an open save dialog) or on the system
// (the network, a started program) has workers of its own, so however many of them wait, a quick
// call (the version, the clipboard) is answered at once. The day store serves one call at a time,
// so its calls queue on one worker of their own rather than holding quick workers while they wait.
enum class TaskLane { Quick, UserWait, SystemWait, Store };

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void spawn(std::function<void()> task, TaskLane lane = TaskLane::Quick) = 0;
};

// Runs every task at once on the calling thread (tests).
class InlineTaskRunner final : public TaskRunner {
 public:
  void spawn(std::function<void()> task, TaskLane = TaskLane::Quick) override { task(); }
};

}  // namespace zembrola
