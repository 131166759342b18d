#pragma once
// The asynchronous run time of the shell: a pool of worker threads for each lane of tasks.
#include <QThreadPool>
#include <array>

#include "core/task_runner.h"

namespace zembrola {

class QtTaskRunner final : public TaskRunner {
 public:
  QtTaskRunner() {
    // Quick calls; a dialog or a network wait never takes one of these.
    pools_[index(TaskLane::Quick)] = makePool(16);
    // Each open save dialog holds a worker until the user closes it; more wait their turn.
    pools_[index(TaskLane::UserWait)] = makePool(8);
    // Downloads, update checks and installs, and the opener (up to 15 s each).
    pools_[index(TaskLane::SystemWait)] = makePool(8);
  }
  void spawn(std::function<void()> task, TaskLane lane = TaskLane::Quick) override {
    pools_[index(lane)]->start(std::move(task));
  }

 private:
  static constexpr std::size_t index(TaskLane lane) { return static_cast<std::size_t>(lane); }
  static QThreadPool* makePool(int workers) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(workers);
    return pool;
  }
  // Never destroyed: tasks still running when the window closes are abandoned, not awaited
  // (a pool's destructor would wait for them and keep the process from ending).
  std::array<QThreadPool*, 3> pools_{};
};

}  // namespace zembrola
