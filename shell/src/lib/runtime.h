#pragma once
// The asynchronous run time of the shell: a pool of worker threads for command and service tasks.
#include <QThreadPool>

#include "core/task_runner.h"

namespace zembrola {

class QtTaskRunner final : public TaskRunner {
 public:
  QtTaskRunner() { pool_.setMaxThreadCount(16); }  // a save dialog holds a worker while it is open
  ~QtTaskRunner() override = default;
  void spawn(std::function<void()> task) override { pool_.start(std::move(task)); }

 private:
  QThreadPool pool_;
};

}  // namespace zembrola
