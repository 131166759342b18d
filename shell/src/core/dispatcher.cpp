#include "core/dispatcher.h"

#include <stdexcept>
#include <string>

#include "core/app_handle.h"
#include "core/contract.h"

namespace zembrola {
namespace {

constexpr int indexOf(std::string_view name) {
  for (size_t i = 0; i < CommandTable::kNames.size(); ++i) {
    if (CommandTable::kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

CommandFn notBuilt(std::string_view name) {
  std::string text = rejectionText("notBuilt", {{"name", name}});
  return [text](CommandContext&) { return CommandResult::failure(text); };
}

}  // namespace

CommandTable::CommandTable() {
  for (size_t i = 0; i < kNames.size(); ++i) fns_[i] = notBuilt(kNames[i]);
}

void CommandTable::set(std::string_view name, CommandFn fn, TaskLane lane) {
  const int i = indexOf(name);
  if (i < 0 || !fn) throw std::invalid_argument("not a native command: " + std::string(name));
  fns_[static_cast<size_t>(i)] = std::move(fn);
  lanes_[static_cast<size_t>(i)] = lane;
}

TaskLane CommandTable::lane(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? TaskLane::Quick : lanes_[static_cast<size_t>(i)];
}

const CommandFn* CommandTable::find(std::string_view name) const {
  // Names are told apart by length first; no command has 17 bytes or fewer than 10 or more than 19.
  auto at = [this](int i) { return &fns_[static_cast<size_t>(i)]; };
  switch (name.size()) {
    case 10: return name == "write_file" ? at(indexOf("write_file")) : nullptr;
    case 11: return name == "open_folder" ? at(indexOf("open_folder")) : nullptr;
    case 12:
      if (name == "get_app_name") return at(indexOf("get_app_name"));
      return name == "get_app_info" ? at(indexOf("get_app_info")) : nullptr;
    case 13: return name == "download_file" ? at(indexOf("download_file")) : nullptr;
    case 14: return name == "install_update" ? at(indexOf("install_update")) : nullptr;
    case 15:
      if (name == "get_app_version") return at(indexOf("get_app_version"));
      return name == "activate_window" ? at(indexOf("activate_window")) : nullptr;
    case 16: return name == "show_save_dialog" ? at(indexOf("show_save_dialog")) : nullptr;
    case 18: return name == "open_external_link" ? at(indexOf("open_external_link")) : nullptr;
    case 19: return name == "update_window_title" ? at(indexOf("update_window_title")) : nullptr;
    default: return nullptr;
  }
}

void runCommandFrame(const CommandFn& fn, const CommandRequest& request) {
  CommandReply reply;
  try {
    ArgumentReader args(request.name, request.body);
    CommandContext ctx{args, *request.app, *request.window, request};
    CommandResult result = fn(ctx);
    reply = result.ok ? CommandReply::success(result.value) : CommandReply::failure(result.error);
  } catch (const ArgumentFault& fault) {
    reply = CommandReply::failure(fault.what());
  } catch (const std::exception& e) {
    // A command must never leave its call unanswered, whatever went wrong inside it.
    reply = CommandReply::failure(e.what());
  }
  if (request.responder) request.responder->respond(request.name, std::move(reply));
}

bool invoke_handler(const CommandTable& table, TaskRunner& runtime, CommandRequest request) {
  const CommandFn* fn = table.find(request.name);
  if (!fn) return false;
  const TaskLane lane = table.lane(request.name);
  runtime.spawn([fn = *fn, request = std::move(request)]() { runCommandFrame(fn, request); }, lane);
  return true;
}

std::string notFoundText(std::string_view name) { return rejectionText("notFound", {{"name", name}}); }

}  // namespace zembrola
