#pragma once
// The dispatcher of the program's own commands and the frame every command runs in.
#include <array>
#include <string_view>

#include "core/command.h"
#include "core/task_runner.h"

namespace zembrola {

// The program's native commands by name (the day store's six among them).
// Every entry starts as "not available in this build"; the built commands replace their entry
// with set().
class CommandTable {
 public:
  static constexpr std::array<std::string_view, 17> kNames = {
      "write_file",       "open_folder",        "get_app_name",        "get_app_info",
      "download_file",    "install_update",     "get_app_version",     "activate_window",
      "show_save_dialog", "open_external_link", "update_window_title", "day_store_open",
      "day_store_load",   "day_store_bets",     "day_store_save",      "day_store_remove",
      "day_store_keep_copy"};

  CommandTable();
  // Replaces the body of a known command, and the lane its calls run in; throws
  // std::invalid_argument for any other name.
  void set(std::string_view name, CommandFn fn, TaskLane lane = TaskLane::Quick);
  // The command of exactly this name (byte for byte), or nullptr. Allocates nothing.
  const CommandFn* find(std::string_view name) const;
  // The lane of a command's calls (Quick for a name that is no command).
  TaskLane lane(std::string_view name) const;

 private:
  std::array<CommandFn, kNames.size()> fns_;
  std::array<TaskLane, kNames.size()> lanes_{};
};

// The body of one command's task: reads the arguments through the command, does its work and hands
// exactly one reply to the responder. An argument fault stops before the work starts.
void runCommandFrame(const CommandFn& fn, const CommandRequest& request);

// Takes the call when its name is one of the table's commands: starts the command's task and answers
// true. Otherwise releases the request unanswered and answers false (the bridge then rejects the
// call with the not-found text).
bool invoke_handler(const CommandTable& table, TaskRunner& runtime, CommandRequest request);

// "Command <name> not found".
std::string notFoundText(std::string_view name);

// Puts the commands the shell itself provides (information and window commands) into the table.
void registerBuiltinCommands(CommandTable& table);

}  // namespace zembrola
