#pragma once
// Runs one function on a named thread of its own with a given stack size and waits for it.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace zembrola {

inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;  // 8 MiB

struct ThreadRun {
  bool started = false;
  std::string startError;           // why the thread could not be created
  std::exception_ptr failure;       // what the function threw
};

// `name` is cut to the 15 bytes the system keeps.
ThreadRun runOnOwnThread(const std::string& name, std::size_t stackBytes, const std::function<void()>& fn);

}  // namespace zembrola
