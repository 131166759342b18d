// The context is made on a named thread of its own with an 8 MiB stack; its failure comes back.
#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

#include "core/context_thread.h"

namespace zembrola {
namespace {

TEST(ContextThread, RunsOnANamedThreadWithTheStackAsked) {
  size_t stack = 0;
  char name[32] = {};
  bool other = false;
  const pthread_t caller = pthread_self();
  const ThreadRun run = runOnOwnThread("gen-app-context-too-long", kContextStackBytes, [&]() {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
    other = !pthread_equal(caller, pthread_self());
  });
  ASSERT_TRUE(run.started);
  EXPECT_FALSE(run.failure);
  EXPECT_TRUE(other);
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_STREQ(name, "gen-app-context");  // cut to the 15 bytes the system keeps
}

TEST(ContextThread, HandsTheFailureBack) {
  const ThreadRun run = runOnOwnThread("t", kContextStackBytes, []() { throw std::runtime_error("bad version"); });
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.failure);
  try {
    std::rethrow_exception(run.failure);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "bad version");
  }
}

TEST(ContextThread, ReportsAThreadThatCannotBeMade) {
  const ThreadRun run = runOnOwnThread("t", 1, []() {});  // below the system's minimum stack
  EXPECT_FALSE(run.started);
  EXPECT_NE(run.startError.find("(os error "), std::string::npos);
}

}  // namespace
}  // namespace zembrola
