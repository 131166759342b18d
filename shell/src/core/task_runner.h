#pragma once
// The asynchronous run time: starts a task that nobody waits for.
#include <functional>

namespace zembrola {

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void spawn(std::function<void()> task) = 0;
};

// Runs every task at once on the calling thread (tests).
class InlineTaskRunner final : public TaskRunner {
 public:
  void spawn(std::function<void()> task) override { task(); }
};

}  // namespace zembrola
