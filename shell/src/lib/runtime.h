#pragma once
// The asynchronous run time of the shell: a pool of worker threads for command and service tasks.
#include <QThreadPool>

#include "core/task_runner.h"

namespace zembrola {

class QtTaskRunner final : public TaskRunner {
 public:
  QtTaskRunner() : pool_(new QThreadPool) {
    pool_->setMaxThreadCount(16);  // a save dialog holds a worker while it is open
  }
  void spawn(std::function<void()> task) override { pool_->start(std::move(task)); }

 private:
  // Never destroyed: tasks still running when the window closes are abandoned, not awaited
  // (a pool's destructor would wait for them and keep the process from ending).
  QThreadPool* pool_;
};

}  // namespace zembrola
