#include "core/quit_settle.h"

#include <algorithm>

namespace zembrola {
namespace {

// How often a busy store lane is looked at again.
constexpr std::chrono::milliseconds kIdlePoll{10};

bool idle(const LaneTally& t) { return t.started == t.finished; }

class Settle : public std::enable_shared_from_this<Settle> {
 public:
  Settle(SettleLoop loop, std::function<void()> settled) : loop_(std::move(loop)), settled_(std::move(settled)) {}

  void start(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    loop_.later(std::max(left, std::chrono::milliseconds(0)), [self = shared_from_this()]() { self->finish(); });
    waitForIdle();
  }

 private:
  void waitForIdle() {
    if (done_) return;
    if (!idle(loop_.storeTally())) {
      loop_.later(kIdlePoll, [self = shared_from_this()]() { self->waitForIdle(); });
      return;
    }
    // Queued behind the answers the finished calls have posted, so the page has them before the
    // round trip's script.
    loop_.later(std::chrono::milliseconds(0), [self = shared_from_this()]() { self->roundTripWhileIdle(); });
  }

  // A call the page sent before the round trip's answer, on an answer it had or on its own, is in
  // the shell by then: none means the page has nothing more to send.
  void roundTripWhileIdle() {
    if (done_) return;
    const LaneTally before = loop_.storeTally();
    if (!idle(before)) {
      waitForIdle();
      return;
    }
    loop_.roundTrip([self = shared_from_this(), before]() {
      if (self->done_) return;
      if (self->loop_.storeTally().started == before.started) self->finish();
      else self->waitForIdle();
    });
  }

  void finish() {
    if (done_) return;
    done_ = true;
    settled_();
  }

  SettleLoop loop_;
  std::function<void()> settled_;
  bool done_ = false;
};

}  // namespace

void settleStoreCalls(SettleLoop loop, std::chrono::steady_clock::time_point deadline, std::function<void()> settled) {
  std::make_shared<Settle>(std::move(loop), std::move(settled))->start(deadline);
}

}  // namespace zembrola
