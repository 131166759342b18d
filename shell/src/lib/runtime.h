#pragma once
// The asynchronous run time of the shell: a pool of worker threads for each lane of tasks.
#include <malloc.h>

#include <QThreadPool>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "core/quit_settle.h"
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
    // The day store, which serves one call at a time: its calls wait here in the order they came.
    pools_[index(TaskLane::Store)] = makePool(1);
    for (auto& t : tallies_) t = std::make_shared<Tally>();
  }
  void spawn(std::function<void()> task, TaskLane lane = TaskLane::Quick) override {
    std::shared_ptr<Tally> tally = tallies_[index(lane)];
    const std::uint64_t waiting = tally->started.fetch_add(1) + 1 - tally->finished.load();
    if (waiting > tally->deepest.load()) tally->deepest.store(waiting);
    // Counted as finished only after the task, so its answer is already on its way by then.
    pools_[index(lane)]->start([task = std::move(task), tally]() {
      task();
      const std::uint64_t finished = tally->finished.fetch_add(1) + 1;
      // The calls of a burst hold their requests while they wait; the allocator keeps what they
      // freed (hundreds of MB after a burst of 100,000) unless it is asked to give it back.
      if (finished == tally->started.load() && tally->deepest.exchange(0) >= kTrimBacklog) malloc_trim(0);
    });
  }
  // How many of the lane's tasks have started and finished so far (from any thread).
  LaneTally tally(TaskLane lane) const {
    const Tally& t = *tallies_[index(lane)];
    // Finished first: read the other way round, a task ending in between would look unfinished.
    const std::uint64_t finished = t.finished.load();
    return {t.started.load(), finished};
  }
  // Waits, on whatever thread calls it, until the lane has run every task given to it; the
  // function stays valid after the runner is gone.
  std::function<void()> laneDrain(TaskLane lane) const {
    QThreadPool* pool = pools_[index(lane)];
    return [pool]() { pool->waitForDone(); };
  }

 private:
  struct Tally {
    std::atomic<std::uint64_t> started{0};
    std::atomic<std::uint64_t> finished{0};
    std::atomic<std::uint64_t> deepest{0};  // the most tasks waiting or running at once since idle
  };
  static constexpr std::size_t kLanes = 4;
  // A lane that has worked through this many waiting tasks gives the memory back once idle.
  static constexpr std::uint64_t kTrimBacklog = 1000;
  static constexpr std::size_t index(TaskLane lane) { return static_cast<std::size_t>(lane); }
  static QThreadPool* makePool(int workers) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(workers);
    return pool;
  }
  // Never destroyed: tasks still running when the window closes are abandoned, not awaited
  // (a pool's destructor would wait for them and keep the process from ending).
  std::array<QThreadPool*, kLanes> pools_{};
  std::array<std::shared_ptr<Tally>, kLanes> tallies_{};
};

}  // namespace zembrola
