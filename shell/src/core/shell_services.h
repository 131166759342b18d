#pragma once
// The shell services the page calls by "plugin:<service>|<operation>", behind the access check.
#include <map>
#include <string>
#include <string_view>

#include "core/access.h"
#include "core/command.h"
#include "core/task_runner.h"

namespace zembrola {

// A service's body. It answers the call exactly once through request.responder, possibly later
// (a message box answers when it closes). It runs as a task of its own, never on the event loop.
using ServiceFn = std::function<void(const CommandRequest& request)>;

class ServiceTable {
 public:
  void set(const std::string& wire, ServiceFn fn, TaskLane lane = TaskLane::Quick) {
    entries_[wire] = Entry{std::move(fn), lane};
  }
  const ServiceFn* find(const std::string& wire) const {
    auto it = entries_.find(wire);
    return it == entries_.end() ? nullptr : &it->second.fn;
  }
  TaskLane lane(const std::string& wire) const {
    auto it = entries_.find(wire);
    return it == entries_.end() ? TaskLane::Quick : it->second.lane;
  }

 private:
  struct Entry {
    ServiceFn fn;
    TaskLane lane;
  };
  std::map<std::string, Entry> entries_;
};

// A service whose body runs straight through: the command frame (arguments by key, one reply).
ServiceFn framedService(CommandFn fn);

// The check and routing of one "plugin:" call: refused calls get the not-allowed text; allowed
// ones run their service, or answer that the service is not available in this build.
void handleServiceCall(const AccessAuthority& access, const ServiceTable& services, TaskRunner& runtime,
                       CommandRequest request, const CallOrigin& origin);

// The shell's own services: dialog save/message/confirm, the file write, the shell's open,
// the application's version and name and the clipboard's text.
void registerShellServices(ServiceTable& services);

// The address test of the shell's open, the same yes or no as the regular expression
// "^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+" (ECMAScript, over the address's bytes), in
// constant time whatever the address's length.
bool shellOpenAllowed(std::string_view address);

}  // namespace zembrola
