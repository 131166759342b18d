// A task on the way out that must not hold up the program's end: it runs once, and nobody waits
// for it past the first deadline.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "core/bounded_run.h"

namespace zembrola {
namespace {

using namespace std::chrono_literals;
using Clock = BoundedRun::Clock;

TEST(BoundedRun, ATaskThatEndsRunsOnceHoweverOftenItIsWaitedFor) {
  std::atomic<int> runs{0};
  BoundedRun run([&runs]() { runs++; });
  EXPECT_TRUE(run.finish(Clock::now() + 60s));
  EXPECT_TRUE(run.finish(Clock::now() + 60s));
  EXPECT_EQ(runs.load(), 1);
}

TEST(BoundedRun, ATaskThatHangsIsLeftAtTheFirstDeadlineByEveryWaiter) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> ended{false};
  BoundedRun run([released, &ended]() {
    released.wait();
    ended = true;
  });
  EXPECT_FALSE(run.finish(Clock::now() + 100ms));
  // A later waiter (the exit's own close) is held no longer than the first deadline allowed.
  const auto before = Clock::now();
  EXPECT_FALSE(run.finish(Clock::now() + 1h));
  EXPECT_LT(Clock::now() - before, 30s);
  EXPECT_FALSE(ended.load());
  release.set_value();
  // Once it has ended, waiting answers so.
  EXPECT_TRUE([&]() {
    for (int i = 0; i < 600 && !ended.load(); i++) std::this_thread::sleep_for(50ms);
    return ended.load();
  }());
}

}  // namespace
}  // namespace zembrola
