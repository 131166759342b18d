/*
 * Holds the native commands in one fixed table indexed by their position in kNames, with a
 * function and a task lane for each. Every entry starts as a "not built" rejection until set()
 * replaces it. invoke_handler looks a call's name up with find(), then hands a copy of the
 * function and the request to the task runner. runCommandFrame, run there, reads the arguments,
 * runs the command and sends one reply.
 */
#include "core/dispatcher.h"

#include <stdexcept>
#include <string>

#include "core/app_handle.h"
#include "core/contract.h"

namespace zembrola {
namespace {

// A linear scan over the 17 names; -1 means the name is no command.
constexpr int indexOf(std::string_view name) {
  for (size_t i = 0; i < CommandTable::kNames.size(); ++i) {
    if (CommandTable::kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The rejection text is built once, when the table is made, and each call of the returned function
// gives a copy of it.
CommandFn notBuilt(std::string_view name) {
  std::string text = rejectionText("notBuilt", {{"name", name}});
  return [text](CommandContext&) { return CommandResult::failure(text); };
}

}  // namespace

CommandTable::CommandTable() {
  for (size_t i = 0; i < kNames.size(); ++i) fns_[i] = notBuilt(kNames[i]);
}

// An empty function is refused like an unknown name, so every entry stays callable.
void CommandTable::set(std::string_view name, CommandFn fn, TaskLane lane) {
  const int i = indexOf(name);
  if (i < 0 || !fn) throw std::invalid_argument("not a native command: " + std::string(name));
  fns_[static_cast<size_t>(i)] = std::move(fn);
  lanes_[static_cast<size_t>(i)] = lane;
}

TaskLane CommandTable::lane(std::string_view name) const {
  const int i = indexOf(name);
  // An unknown name gets Quick rather than an index of -1.
  return i < 0 ? TaskLane::Quick : lanes_[static_cast<size_t>(i)];
}

const CommandFn* CommandTable::find(std::string_view name) const {
  auto match = [&](std::string_view candidate) -> const CommandFn* {
    // Each candidate is a literal from kNames, so indexOf never returns -1 here; a name that only
    // shares the length and the tested byte fails the full comparison and gets nullptr.
    return name == candidate ? &fns_[static_cast<size_t>(indexOf(candidate))] : nullptr;
  };
  // Names are told apart by length first, then by one byte where a length has several, so a name
  // is compared with one command at most. No command has 17 bytes or fewer than 10 or more than 19.
  switch (name.size()) {
    case 10: return match("write_file");
    case 11: return match("open_folder");
    case 12: return match(name[8] == 'n' ? "get_app_name" : "get_app_info");
    case 13: return match("download_file");
    case 14:
      switch (name[10]) {
        case 'o': return match("day_store_open");
        case 'l': return match("day_store_load");
        case 'b': return match("day_store_bets");
        case 's': return match("day_store_save");
        default: return match("install_update");
      }
    case 15: return match(name[0] == 'g' ? "get_app_version" : "activate_window");
    case 16: return match(name[0] == 's' ? "show_save_dialog" : "day_store_remove");
    case 18: return match("open_external_link");
    case 19: return match(name[0] == 'u' ? "update_window_title" : "day_store_keep_copy");
    default: return nullptr;
  }
}

void runCommandFrame(const CommandFn& fn, const CommandRequest& request) {
  CommandReply reply;
  try {
    // The reader is made inside the try, so a body it cannot read becomes a failure reply rather
    // than an escaped exception.
    ArgumentReader args(request.name, request.body);
    CommandContext ctx{args, *request.app, *request.window, request};
    CommandResult result = fn(ctx);
    if (!result.ok) {
      reply = CommandReply::failure(std::move(result.error));
    } else if (result.valueText) {
      reply = CommandReply{true, std::move(*result.valueText), {}};
    } else {
      reply = CommandReply::success(result.value);
    }
  } catch (const ArgumentFault& fault) {
    reply = CommandReply::failure(fault.what());
  } catch (const std::exception& e) {
    // A command must never leave its call unanswered, whatever went wrong inside it.
    reply = CommandReply::failure(e.what());
  }
  // A request without a responder still runs its command; its reply is dropped.
  if (request.responder) request.responder->respond(request.name, std::move(reply));
}

bool invoke_handler(const CommandTable& table, TaskRunner& runtime, CommandRequest request) {
  const CommandFn* fn = table.find(request.name);
  if (!fn) return false;
  const TaskLane lane = table.lane(request.name);
  // The function is copied into the task, so the task does not depend on the table entry staying
  // the same after this call returns.
  runtime.spawn([fn = *fn, request = std::move(request)]() { runCommandFrame(fn, request); }, lane);
  return true;
}

std::string notFoundText(std::string_view name) { return rejectionText("notFound", {{"name", name}}); }

}  // namespace zembrola
