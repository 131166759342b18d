#pragma once
// show_save_dialog: reads the dialog settings tolerantly (wrong shapes count as absent).
#include <vector>

#include "core/app_handle.h"
#include "core/command.h"

namespace zembrola::commands {

// The string elements of one `extensions` array, in order; everything else is dropped.
[[nodiscard]] std::vector<std::string> collect_filter_extensions(const Json& extensions);

// `defaultPath` when it is a string; each `filters` element with a string `name` and an array
// `extensions`, in order; other elements are skipped.
[[nodiscard]] SaveDialogRequest readSaveDialogSettings(const Json& options);

// The chosen path as a JSON string, or null when nothing was chosen.
[[nodiscard]] CommandResult showSaveDialog(DialogService& dialogs, const Json& options);

}  // namespace zembrola::commands
