#pragma once
// The file service's allowed paths: exactly the files the save dialog handed out while running.
#include <mutex>
#include <set>
#include <string>

#include "core/app_handle.h"

namespace zembrola {

class GrantedPaths final : public FileScope {
 public:
  void allow(const std::string& path) override {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  bool allowed(const std::string& path) const override {
    std::lock_guard lock(mutex_);
    return paths_.count(path) > 0;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace zembrola
