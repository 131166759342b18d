// The information commands (the application's build-time facts) and the two window commands, which
// take the calling window and leave it untouched.
#include "core/app_handle.h"
#include "core/dispatcher.h"

namespace zembrola {

void registerBuiltinCommands(CommandTable& table) {
  table.set("get_app_version", [](CommandContext& c) {
    return CommandResult::success(c.app.metadata().version);
  });
  table.set("get_app_name", [](CommandContext& c) {
    return CommandResult::success(c.app.metadata().name);
  });
  table.set("get_app_info", [](CommandContext& c) {
    const AppMetadata& m = c.app.metadata();
    Json info = Json::object();  // members are kept in key order whatever the order added
    info["name"] = m.name;
    info["version"] = m.version;
    info["description"] = m.description;
    info["authors"] = m.authors;
    return CommandResult::success(std::move(info));
  });
  table.set("activate_window", [](CommandContext&) { return CommandResult::success(nullptr); });
  table.set("update_window_title", [](CommandContext& c) {
    (void)c.args.text("title");  // read and let go: the title stays as configured
    return CommandResult::success(nullptr);
  });
}

}  // namespace zembrola
