// The lanes of the shell's workers: the day store's calls run one at a time on a worker of their
// own, so however long a burst of them waits, a quick call is answered meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "lib/runtime.h"

namespace zembrola {
namespace {

using namespace std::chrono_literals;

TEST(Lanes, TheStoreLaneRunsItsCallsOneAtATimeInTheirOrder) {
  QtTaskRunner runtime;
  std::atomic<int> running{0}, most{0};
  std::vector<int> order;
  for (int i = 0; i < 50; i++) {
    runtime.spawn([&, i]() {
      most = std::max(most.load(), ++running);
      std::this_thread::sleep_for(1ms);
      order.push_back(i);  // one at a time, so no lock is needed
      running--;
    }, TaskLane::Store);
  }
  runtime.laneDrain(TaskLane::Store)();
  EXPECT_EQ(most.load(), 1);
  std::vector<int> expected(50);
  for (int i = 0; i < 50; i++) expected[i] = i;
  EXPECT_EQ(order, expected);
  const LaneTally tally = runtime.tally(TaskLane::Store);
  EXPECT_EQ(tally.started, 50u);
  EXPECT_EQ(tally.finished, 50u);
}

TEST(Lanes, AQuickCallIsAnsweredWhileAStoreBurstWaits) {
  QtTaskRunner runtime;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The store is held by one long call, with a burst queued behind it.
  runtime.spawn([released]() { released.wait(); }, TaskLane::Store);
  for (int i = 0; i < 1000; i++) runtime.spawn([]() {}, TaskLane::Store);

  std::promise<void> answered;
  runtime.spawn([&answered]() { answered.set_value(); }, TaskLane::Quick);
  // Only a guard against a hang: the quick call must come while the store is still held.
  const bool quick = answered.get_future().wait_for(60s) == std::future_status::ready;
  const LaneTally during = runtime.tally(TaskLane::Store);
  release.set_value();
  runtime.laneDrain(TaskLane::Store)();
  EXPECT_TRUE(quick);
  EXPECT_EQ(during.finished, 0u);
  EXPECT_EQ(runtime.tally(TaskLane::Store).finished, 1001u);
}

}  // namespace
}  // namespace zembrola
