/*
 * Runs a function on a fresh pthread with a chosen stack size and joins it, handing back any
 * exception it threw instead of letting it escape the thread and end the process.
 */
#include "core/context_thread.h"

#include <pthread.h>

#include "core/oserror.h"

namespace zembrola {
namespace {

struct Job {
  const std::function<void()>* fn;
  std::string name;
  std::exception_ptr failure;
};

void* body(void* arg) {
  auto* job = static_cast<Job*>(arg);
  pthread_setname_np(pthread_self(), job->name.c_str());
  try {
    (*job->fn)();
  } catch (...) {
    job->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

ThreadRun runOnOwnThread(const std::string& name, std::size_t stackBytes, const std::function<void()>& fn) {
  ThreadRun run;
  // The Job can live on this stack because the thread is joined before this function returns.
  Job job{&fn, name.substr(0, 15), nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, body, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    run.startError = osErrorText(rc);
    return run;
  }
  run.started = true;
  pthread_join(thread, nullptr);
  run.failure = job.failure;
  return run;
}

}  // namespace zembrola
