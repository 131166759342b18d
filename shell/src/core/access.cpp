/*
 * Builds the call allow-list from the capability. Each permission identifier is split at its last
 * colon into a service and a name, then looked up in the compiled-in definitions. A "default" name
 * expands through the service's default set; any other name maps to the commands it grants. Each
 * granted command becomes a wire key "plugin:<service>|<command>" that holds a copy of the
 * capability's origin rules. At call time resolveAccess checks the origin against the entries
 * under the exact wire key, and a matching deny entry overrides any allow.
 */
#include "core/access.h"

#include <functional>
#include <set>
#include <stdexcept>

#include "core/contract.h"

namespace zembrola {
namespace {

// The permission definitions the build carries: for each service its commands (each with an
// "allow-"/"deny-" pair by the naming rule), its default set, and the permissions that break the rule.
struct ServiceDefinition {
  // Command names keep their underscores; only permission names are hyphenated, so wire keys use
  // the underscored form.
  std::vector<std::string> commands;
  std::vector<std::string> defaultSet;  // members; "a:b" names another service's permission or set
  std::map<std::string, std::vector<std::string>> extraPermissions;  // id -> granted commands
  bool builtIn = false;  // a core service: its wire names drop the "core:" prefix
};

// Turns a command name into its permission form: "read_text_file" becomes "read-text-file".
std::string hyphenated(std::string name) {
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

std::vector<std::string> allowAll(const std::vector<std::string>& commands) {
  std::vector<std::string> out;
  for (const auto& c : commands) out.push_back("allow-" + hyphenated(c));
  return out;
}

// Built once, on the first call, as a function-local static and only read after that; the language
// runs this initialisation once even when first calls are concurrent.
const std::map<std::string, ServiceDefinition>& definitions() {
  static const std::map<std::string, ServiceDefinition> defs = [] {
    std::map<std::string, ServiceDefinition> d;
    auto core = [&d](const std::string& id, std::vector<std::string> commands) {
      ServiceDefinition s;
      // allowAll reads the command list before the next line moves it away; swapping the two would
      // build the default set from a moved-from vector.
      s.defaultSet = allowAll(commands);
      s.commands = std::move(commands);
      s.builtIn = true;
      d[id] = std::move(s);
    };
    core("core:path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname",
                       "basename", "is_absolute"});
    core("core:event", {"listen", "unlisten", "emit", "emit_to"});
    core("core:window",
         {"get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size",
          "outer_size", "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated",
          "is_resizable", "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled",
          "title", "current_monitor", "primary_monitor", "monitor_from_point", "available_monitors",
          "cursor_position", "theme", "is_always_on_top", "internal_toggle_maximize"});
    core("core:webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"});
    core("core:app", {"version", "name", "shell_version", "identifier", "bundle_type"});
    core("core:image", {"new", "from_bytes", "from_path", "rgba", "size"});
    core("core:resources", {"close"});
    core("core:menu",
         {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
          "create_default", "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled",
          "set_enabled", "set_accelerator", "set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp",
          "is_checked", "set_checked", "set_icon"});
    core("core:tray", {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
                       "set_visible", "set_temp_dir_path", "set_icon_as_template",
                       "set_show_menu_on_left_click"});

    // The root "core" service has no commands of its own. Its default only points at each core
    // service's default, so "core:default" pulls in every core command.
    ServiceDefinition coreRoot;
    coreRoot.builtIn = true;
    coreRoot.defaultSet = {"core:path:default", "core:event:default",  "core:window:default",
                           "core:webview:default", "core:app:default", "core:image:default",
                           "core:resources:default", "core:menu:default", "core:tray:default"};
    d["core"] = coreRoot;

    // With no default set, "clipboard-manager:default" resolves but grants nothing, so each
    // clipboard command has to be named.
    ServiceDefinition clipboard;
    clipboard.commands = {"read_text", "write_text", "read_image", "write_image", "write_html", "clear"};
    d["clipboard-manager"] = clipboard;

    ServiceDefinition dialog;
    dialog.commands = {"ask", "confirm", "message", "save", "open"};
    dialog.defaultSet = {"allow-ask", "allow-confirm", "allow-message", "allow-save", "allow-open"};
    d["dialog"] = dialog;

    ServiceDefinition fs;
    fs.commands = {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open",
                   "read", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
                   "read_text_file_lines_next", "remove", "rename", "seek", "stat", "truncate", "unwatch",
                   "watch", "write", "write_file", "write_text_file", "size"};
    // Writing a file needs the file opened and written, so this one grants all three.
    fs.extraPermissions["allow-write-file"] = {"write_file", "open", "write"};
    // Extra permissions are looked up before the naming rule, so this name grants both
    // line-reading commands rather than only the first.
    fs.extraPermissions["allow-read-text-file-lines"] = {"read_text_file_lines", "read_text_file_lines_next"};
    fs.defaultSet = {};  // its scope-only default grants no command
    d["fs"] = fs;

    ServiceDefinition http;
    http.commands = {"fetch", "fetch_cancel", "fetch_read_body", "fetch_send"};
    http.defaultSet = allowAll(http.commands);
    d["http"] = http;

    ServiceDefinition log;
    log.commands = {"log"};
    log.defaultSet = allowAll(log.commands);
    d["log"] = log;

    ServiceDefinition opener;
    opener.commands = {"open_url", "open_path", "reveal_item_in_dir"};
    // open_path is left out, so "opener:default" grants two of the three commands.
    opener.defaultSet = {"allow-open-url", "allow-reveal-item-in-dir"};
    d["opener"] = opener;

    ServiceDefinition shell;
    shell.commands = {"execute", "kill", "open", "spawn", "stdin_write"};
    shell.defaultSet = {"allow-open"};
    d["shell"] = shell;

    ServiceDefinition updater;
    updater.commands = {"check", "download", "install", "download_and_install"};
    updater.defaultSet = allowAll(updater.commands);
    d["updater"] = updater;
    return d;
  }();
  return defs;
}

// Splits at the last colon, so "core:path:default" gives service "core:path" and name "default"; a
// missing colon, or one at either end, throws.
std::pair<std::string, std::string> splitIdentifier(const std::string& id) {
  const size_t colon = id.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == id.size())
    throw AccessDataError("invalid permission identifier `" + id + "`");
  return {id.substr(0, colon), id.substr(colon + 1)};
}

// Core services go on the wire without their prefix, so "core:window" becomes "window"; every
// other service id is kept as it is.
std::string wireService(const std::string& service) {
  return service.rfind("core:", 0) == 0 ? service.substr(5) : service;
}

// The commands a permission of this service grants, or nothing when it names no permission.
std::optional<std::vector<std::string>> granted(const ServiceDefinition& def, const std::string& name) {
  auto extra = def.extraPermissions.find(name);
  if (extra != def.extraPermissions.end()) return extra->second;
  if (name.rfind("allow-", 0) == 0) {
    for (const auto& c : def.commands)
      if ("allow-" + hyphenated(c) == name) return std::vector<std::string>{c};
  }
  // A known deny- name is accepted and grants no command, so it adds nothing to the allow-list.
  if (name.rfind("deny-", 0) == 0) {
    for (const auto& c : def.commands)
      if ("deny-" + hyphenated(c) == name) return std::vector<std::string>{};
  }
  return std::nullopt;
}

}  // namespace

// Example: with pattern "ma*" and label "main", "m" and "a" match directly. The '*' is then
// remembered with mark at 2, and each remaining label character is absorbed by retrying just after
// the star, until the whole pattern is used up.
bool labelMatches(const std::string& pattern, const std::string& label) {
  if (pattern.empty()) throw AccessDataError("empty window pattern");
  // Iterative glob match with backtracking on the last '*'.
  size_t p = 0, l = 0, star = std::string::npos, mark = 0;
  while (l < label.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == label[l])) {
      ++p;
      ++l;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = l;
    } else if (star != std::string::npos) {
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

AccessAuthority AccessAuthority::resolve(const AccessCapability& capability) {
  AccessAuthority authority;
  // Matching against the empty label only serves to throw on an empty pattern during resolution
  // rather than at call time; the result is discarded.
  for (const auto& w : capability.windows) (void)labelMatches(w, "");  // validates each pattern
  // Every allow-list entry this capability produces is a copy of this one, so all granted commands
  // share the same origin rules, and scopeId stays unset.
  AllowedCommand entry;
  entry.local = capability.local;
  entry.windows = capability.windows;
  entry.webviews = capability.webviews;

  // Expands one identifier recursively. depth counts nesting, so at most nine levels (0 to 8)
  // resolve before it throws, and any throw aborts the whole resolve.
  std::function<void(const std::string&, int)> reach = [&](const std::string& id, int depth) {
    if (depth > 8) throw AccessDataError("permission set nesting too deep at `" + id + "`");
    auto [service, name] = splitIdentifier(id);
    auto def = definitions().find(service);
    if (def == definitions().end()) throw AccessDataError("unknown service in permission `" + id + "`");
    // A member without a colon belongs to the service being expanded: "allow-open" inside
    // "dialog:default" becomes "dialog:allow-open".
    auto member = [&](const std::string& m) { reach(m.find(':') != std::string::npos ? m : service + ":" + m, depth + 1); };
    if (name == "default") {
      for (const auto& m : def->second.defaultSet) member(m);
      return;
    }
    auto commands = granted(def->second, name);
    if (!commands) throw AccessDataError("unknown permission `" + id + "`");
    // There is no deduplication: "updater:allow-check" and "updater:default" both push an entry
    // under "plugin:updater|check", so that key holds two identical entries.
    for (const auto& c : *commands) {
      authority.allowed_["plugin:" + wireService(service) + "|" + c].push_back(entry);
    }
  };
  for (const auto& id : capability.permissions) reach(id, 0);
  return authority;
}

std::vector<AllowedCommand> AccessAuthority::resolveAccess(const std::string& wire,
                                                           const CallOrigin& origin) const {
  // An entry applies only when both it and the origin are local and one of its window patterns
  // matches the window label; web-view patterns are not consulted.
  auto matches = [&origin](const AllowedCommand& e) {
    if (!(e.local && origin.local)) return false;
    for (const auto& w : e.windows)
      if (labelMatches(w, origin.windowLabel)) return true;
    return false;
  };
  // A matching deny entry refuses the call outright, whatever the allow-list holds.
  auto denied = denied_.find(wire);
  if (denied != denied_.end()) {
    for (const auto& e : denied->second)
      if (matches(e)) return {};
  }
  std::vector<AllowedCommand> kept;
  auto it = allowed_.find(wire);
  if (it != allowed_.end()) {
    for (const auto& e : it->second)
      if (matches(e)) kept.push_back(e);
  }
  return kept;
}

AccessCapability mainCapability() {
  AccessCapability c;
  c.identifier = "main-capability";
  c.description = "Capability for the main window";
  c.local = true;
  c.windows = {"main"};
  c.permissions = {"core:default",
                   "updater:allow-check",
                   "updater:default",
                   "fs:allow-write-text-file",
                   "fs:allow-write-file",
                   "fs:allow-create",
                   "fs:allow-exists",
                   "fs:allow-read-text-file",
                   "dialog:allow-save",
                   "dialog:allow-open",
                   "dialog:default",
                   "shell:allow-open",
                   "clipboard-manager:allow-read-text",
                   "clipboard-manager:allow-write-text"};
  return c;
}

std::string notAllowedText(const std::string& wire) { return rejectionText("notAllowed", {{"name", wire}}); }

}  // namespace zembrola
