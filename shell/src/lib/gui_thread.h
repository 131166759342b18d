#pragma once
// Runs a function on the event-loop thread and waits for its result (from worker threads).
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <functional>
#include <optional>

namespace zembrola {

template <typename Fn>
auto runOnGui(Fn&& fn) -> decltype(fn()) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return fn();
  using R = decltype(fn());
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(app, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
  } else {
    std::optional<R> result;
    QMetaObject::invokeMethod(app, [&]() { result.emplace(fn()); }, Qt::BlockingQueuedConnection);
    // The call is dropped unrun when the event loop is already gone (the program is ending).
    if (!result) return R{};
    return std::move(*result);
  }
}

// Runs a function on the event-loop thread without waiting.
inline void postToGui(std::function<void()> fn) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace zembrola
