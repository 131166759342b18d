#include "core/quit_settle.h"

#include <algorithm>

namespace zembrola {
namespace {

// How often a busy store lane is looked at again.
constexpr std::chrono::milliseconds kIdlePoll{10};

class Settle : public std::enable_shared_from_this<Settle> {
 public:
  Settle(SettleLoop loop, std::function<void()> settled) : loop_(std::move(loop)), settled_(std::move(settled)) {}

  void start(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    loop_.later(std::max(left, std::chrono::milliseconds(0)), [self = shared_from_this()]() { self->finish(); });
    round();
  }

 private:
  void round() {
    if (done_) return;
    const std::uint64_t before = loop_.storeTally().started;
    loop_.roundTrip([self = shared_from_this(), before]() { self->waitForIdle(before); });
  }

  void waitForIdle(std::uint64_t before) {
    if (done_) return;
    const LaneTally now = loop_.storeTally();
    if (now.started != now.finished) {
      loop_.later(kIdlePoll, [self = shared_from_this(), before]() { self->waitForIdle(before); });
      return;
    }
    // Queued behind the answers the finished calls have posted.
    loop_.later(std::chrono::milliseconds(0), [self = shared_from_this(), before]() {
      if (self->done_) return;
      if (self->loop_.storeTally().started == before) self->finish();
      else self->round();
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
