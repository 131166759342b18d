/*
 * Turns the page's save-dialog options into a SaveDialogRequest and asks the dialog service for a
 * path.
 */
#include "commands/save_dialog.h"

namespace zembrola::commands {

// For example, ["csv", 1, "txt"] gives {"csv", "txt"}; a value that is not an array gives an empty
// list.
std::vector<std::string> collect_filter_extensions(const Json& extensions) {
  std::vector<std::string> out;
  if (!extensions.is_array()) return out;
  for (const auto& element : extensions)
    if (element.is_string()) out.push_back(element.get<std::string>());
  return out;
}

SaveDialogRequest readSaveDialogSettings(const Json& options) {
  SaveDialogRequest request;
  if (!options.is_object()) return request;
  if (const auto it = options.find("defaultPath"); it != options.end() && it->is_string())
    request.proposedName = it->get<std::string>();
  if (const auto it = options.find("filters"); it != options.end() && it->is_array()) {
    for (const auto& element : *it) {
      if (!element.is_object()) continue;
      const auto name = element.find("name");
      const auto extensions = element.find("extensions");
      // A filter is skipped when its name or extensions are missing or of the wrong type; an empty
      // extensions array still keeps the filter.
      if (name == element.end() || !name->is_string() || extensions == element.end() || !extensions->is_array())
        continue;
      request.filters.push_back(FileFilter{name->get<std::string>(), collect_filter_extensions(*extensions)});
    }
  }
  return request;
}

CommandResult showSaveDialog(DialogService& dialogs, const Json& options) {
  const auto chosen = dialogs.saveFile(readSaveDialogSettings(options));
  // A cancelled dialog is a success with null, not a failure.
  if (!chosen) return CommandResult::success(nullptr);
  return CommandResult::success(*chosen);
}

}  // namespace zembrola::commands
