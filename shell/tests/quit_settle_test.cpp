// Before a quit ends the program, the store calls the page has sent reach the store and are
// answered, and so are those it sends on their answers: the wait ends when a whole round trip to
// the page, started with the store's lane idle, brought no new call; or at the deadline. Driven here by a loop of its own with a clock of its own.
#include <gtest/gtest.h>

#include <map>

#include "core/quit_settle.h"

namespace zembrola {
namespace {

using namespace std::chrono_literals;

// A page and a store lane on a simulated event loop: calls the page sends reach the shell with the
// next round trip's answer; each call takes its time on the lane; an answer may make the page send
// the next step.
struct World {
  std::chrono::milliseconds now{0};
  std::multimap<std::chrono::milliseconds, std::function<void()>> events;
  LaneTally lane;
  std::vector<std::chrono::milliseconds> sentByPage;   // calls on their way, with their run time
  std::vector<std::chrono::milliseconds> nextSteps;    // sent by the page once a call is answered
  bool pageAnswers = true;
  std::optional<std::chrono::milliseconds> settledAt;

  void at(std::chrono::milliseconds delay, std::function<void()> fn) { events.emplace(now + delay, std::move(fn)); }

  void arrive(std::chrono::milliseconds runs) {
    lane.started++;
    at(runs, [this]() {
      lane.finished++;
      if (!nextSteps.empty()) {
        sentByPage.push_back(nextSteps.front());
        nextSteps.erase(nextSteps.begin());
      }
    });
  }

  SettleLoop loop() {
    SettleLoop l;
    l.storeTally = [this]() { return lane; };
    l.roundTrip = [this](std::function<void()> back) {
      if (!pageAnswers) return;
      // The page's channel keeps order: what it sent before is in the shell before the answer.
      at(5ms, [this, back]() {
        for (auto runs : sentByPage) arrive(runs);
        sentByPage.clear();
        back();
      });
    };
    l.later = [this](std::chrono::milliseconds delay, std::function<void()> fn) { at(delay, std::move(fn)); };
    return l;
  }

  // Runs the loop until the wait has ended (or nothing is left to run).
  void settle(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The simulated clock stands in for the steady clock: the deadline is kept relative to it.
    settleStoreCalls(loop(), deadline, [this]() { settledAt = now; });
    while (!settledAt && !events.empty()) {
      auto first = events.begin();
      now = first->first;
      auto fn = std::move(first->second);
      events.erase(first);
      fn();
    }
  }
};

TEST(QuitSettle, AnIdlePageEndsTheWaitAfterOneRoundTrip) {
  World w;
  w.settle(10s);
  ASSERT_TRUE(w.settledAt);
  EXPECT_EQ(*w.settledAt, 5ms);
}

TEST(QuitSettle, ACallTheShellHasNotReachedYetIsRunAndAnsweredFirst) {
  World w;
  w.sentByPage = {3000ms};
  w.settle(10s);
  ASSERT_TRUE(w.settledAt);
  EXPECT_EQ(w.lane.started, 1u);
  EXPECT_EQ(w.lane.finished, 1u);
  EXPECT_GE(*w.settledAt, 3005ms);
}

TEST(QuitSettle, TheStepsAPageSendsOnAnAnswerAreWaitedForToo) {
  World w;
  w.sentByPage = {200ms};         // a kept copy first,
  w.nextSteps = {800ms, 100ms};   // then the save, then one more
  w.settle(10s);
  ASSERT_TRUE(w.settledAt);
  EXPECT_EQ(w.lane.started, 3u);
  EXPECT_EQ(w.lane.finished, 3u);
}

// The save in the store when the quit came is answered; the page sends the change it holds back on
// that answer (and maybe one more on the next). Whatever moment the answer comes at, each is run.
TEST(QuitSettle, SavesThePageSendsOnTheAnswerOfOneInTheStoreAreWaitedFor) {
  for (auto inStoreFor : {1ms, 9ms, 10ms, 11ms, 333ms, 3000ms}) {
    for (std::size_t steps : {1u, 3u}) {
      SCOPED_TRACE(testing::Message() << inStoreFor.count() << " ms left in the store, " << steps << " steps after");
      World w;
      w.arrive(inStoreFor);
      w.nextSteps.assign(steps, 20ms);
      w.settle(10s);
      ASSERT_TRUE(w.settledAt);
      EXPECT_EQ(w.lane.started, 1 + steps);
      EXPECT_EQ(w.lane.finished, 1 + steps);
      EXPECT_TRUE(w.sentByPage.empty());
    }
  }
}

TEST(QuitSettle, ACallThatHangsOrAPageThatNeverAnswersEndsTheWaitAtTheDeadline) {
  World hung;
  hung.sentByPage = {std::chrono::hours(1)};
  hung.settle(300ms);
  ASSERT_TRUE(hung.settledAt);
  EXPECT_LE(*hung.settledAt, 300ms);
  EXPECT_EQ(hung.lane.finished, 0u);

  World gone;
  gone.pageAnswers = false;
  gone.settle(300ms);
  ASSERT_TRUE(gone.settledAt);
  EXPECT_LE(*gone.settledAt, 300ms);
}

}  // namespace
}  // namespace zembrola
