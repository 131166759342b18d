/*
 * Registers the shell's own services and routes each page call to one of them. handleServiceCall
 * checks access, looks the service up by name and runs it as a task on the lane the table records
 * for it; a std::exception thrown by the body becomes a failure reply. Most bodies are wrapped by
 * framedService, while the message and confirmation boxes answer later from the dialog's callback.
 * A path picked in the save dialog is granted in the file scope, and fsWriteFile writes only to
 * granted paths.
 */
#include "core/shell_services.h"

#include <optional>

#include "core/app_handle.h"
#include "core/contract.h"
#include "core/dispatcher.h"
#include "core/percent.h"
#include "core/shell_texts.h"
#include "core/whole_file.h"

namespace zembrola {
namespace {

void reply(const CommandRequest& r, CommandReply answer) {
  // Without a responder the answer is dropped.
  if (r.responder) r.responder->respond(r.name, std::move(answer));
}

// The text of a message or confirmation box; a bad argument is answered here and gives nothing.
std::optional<std::string> readMessage(const CommandRequest& r) {
  try {
    return ArgumentReader(r.name, r.body).text("message");
  } catch (const ArgumentFault& f) {
    // The fault's text is the failure reply, so the caller must return without replying again.
    reply(r, CommandReply::failure(f.what()));
    return std::nullopt;
  }
}

// The save dialog's settings, read tolerantly: wrong types are skipped, never refused.
SaveDialogRequest saveRequestFrom(const Json& options) {
  SaveDialogRequest req;
  // Anything other than an object gives the default request.
  if (!options.is_object()) return req;
  if (auto it = options.find("defaultPath"); it != options.end() && it->is_string())
    req.proposedName = it->get<std::string>();
  auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return req;
  for (const auto& f : *filters) {
    if (!f.is_object()) continue;
    auto name = f.find("name");
    auto exts = f.find("extensions");
    // A filter without a string name or an extensions array is dropped whole; non-string
    // extensions are dropped one by one, so a filter may be left with none.
    if (name == f.end() || !name->is_string() || exts == f.end() || !exts->is_array()) continue;
    FileFilter filter;
    filter.name = name->get<std::string>();
    for (const auto& e : *exts)
      if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
    req.filters.push_back(std::move(filter));
  }
  return req;
}

// The file write: the whole body replaces the file, only at a path the save dialog handed out.
CommandResult writeFile(CommandContext& c) {
  const CommandRequest& r = c.request;
  const Bytes* body = r.body.bytes();
  // A text body is refused; only a byte body is written.
  if (!body) return CommandResult::failure(texts::kFsBodyNotBytes);
  auto header = r.headers.find("path");
  if (header == r.headers.end() || !header->is_string()) return CommandResult::failure(texts::kFsPathMissing);
  // The header is percent-encoded: "%2Ftmp%2Fa.txt" becomes "/tmp/a.txt", and a bad escape or bad
  // UTF-8 refuses the call.
  auto path = percentDecodeStrict(header->get<std::string>());
  if (!path) return CommandResult::failure(texts::kFsPathUndecodable);
  // Checked after decoding, because "%00" decodes to a NUL byte.
  if (path->find('\0') != std::string::npos) return CommandResult::failure(texts::kFsPathHasNul);
  if (path->empty() || (*path)[0] != '/') return CommandResult::failure(texts::kFsPathRelative);
  // The scope is asked about the exact decoded text, and the refusal text includes that path.
  if (!c.app.fileScope().allowed(*path)) return CommandResult::failure(texts::kFsPathForbidden + *path);
  Status written = replaceFileWhole(
      *path, std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
  if (!written) return CommandResult::failure(written.error());
  return CommandResult::success(nullptr);
}

}  // namespace

bool shellOpenAllowed(std::string_view address) {
  // The pattern has no end anchor, so it is decided by its first characters: a scheme prefix, one
  // word character, and one more character that is not a line end (ECMAScript's "." over bytes).
  const auto isWord = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (address.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = address.substr(prefix.size());
    return rest.size() >= 2 && isWord(rest[0]) && rest[1] != '\n' && rest[1] != '\r';
  }
  return false;
}

ServiceFn framedService(CommandFn fn) {
  return [fn = std::move(fn)](const CommandRequest& request) { runCommandFrame(fn, request); };
}

void handleServiceCall(const AccessAuthority& access, const ServiceTable& services, TaskRunner& runtime,
                       CommandRequest request, const CallOrigin& origin) {
  // Access is checked first, so a refused call gets the not-allowed text even when the service is
  // not built.
  if (!access.allows(request.name, origin)) {
    reply(request, CommandReply::failure(notAllowedText(request.name)));
    return;
  }
  const ServiceFn* fn = services.find(request.name);
  if (!fn) {
    reply(request, CommandReply::failure(rejectionText("notBuilt", {{"name", request.name}})));
    return;
  }
  // A name without a recorded lane runs on the Quick lane.
  const TaskLane lane = services.lane(request.name);
  runtime.spawn(
      [fn = *fn, request = std::move(request)]() {
        try {
          fn(request);
        } catch (const std::exception& e) {
          reply(request, CommandReply::failure(e.what()));  // the responder keeps only the first reply
        }
      },
      lane);
}

void registerShellServices(ServiceTable& s) {
  s.set(serviceWire("dialogSave"), framedService([](CommandContext& c) {
          const Json options = c.args.value("options");
          auto chosen = c.app.dialogs().saveFile(saveRequestFrom(options));
          // A cancelled dialog is answered with null and grants nothing.
          if (!chosen) return CommandResult::success(nullptr);
          c.app.fileScope().allow(*chosen);  // granted before the page learns the path
          return CommandResult::success(*chosen);
        }),
        TaskLane::UserWait);
  // Not framed: the reply comes from the box's callback, which may run after this body has
  // returned, so the responder and name are copied into it.
  s.set(serviceWire("dialogMessage"), [](const CommandRequest& r) {
    const auto text = readMessage(r);
    if (!text) return;
    auto responder = r.responder;
    std::string name = r.name;
    r.app->dialogs().message(*text, [responder, name]() {
      if (responder) responder->respond(name, CommandReply::success(nullptr));
    });
  });
  s.set(serviceWire("dialogConfirm"), [](const CommandRequest& r) {
    const auto text = readMessage(r);
    if (!text) return;
    auto responder = r.responder;
    std::string name = r.name;
    r.app->dialogs().confirm(*text, [responder, name](bool yes) {
      // The page receives true or false, depending on the button.
      if (responder) responder->respond(name, CommandReply::success(yes));
    });
  });
  // Registered without a lane, so writes run on the Quick lane.
  s.set(serviceWire("fsWriteFile"), framedService(writeFile));
  s.set(serviceWire("shellOpen"), framedService([](CommandContext& c) {
          const std::string path = c.args.text("path");
          if (!shellOpenAllowed(path)) return CommandResult::failure(texts::kShellOpenRefused + path);
          // An engaged result is the opener's failure text, passed to the page as the failure
          // reason.
          if (auto failed = c.app.opener().open(path)) return CommandResult::failure(*failed);
          return CommandResult::success(nullptr);
        }),
        TaskLane::SystemWait);
  s.set(serviceWire("appVersion"), framedService([](CommandContext& c) {
          return CommandResult::success(c.app.metadata().version);
        }));
  s.set(serviceWire("appName"), framedService([](CommandContext& c) {
          return CommandResult::success(c.app.metadata().name);
        }));
  s.set(serviceWire("clipboardReadText"), framedService([](CommandContext& c) {
          auto text = c.app.clipboard().readText();
          // An empty clipboard is answered as a failure rather than as an empty text.
          if (!text) return CommandResult::failure(texts::kClipboardEmpty);
          return CommandResult::success(*text);
        }));
  s.set(serviceWire("clipboardWriteText"), framedService([](CommandContext& c) {
          c.app.clipboard().writeText(c.args.text("text"));
          return CommandResult::success(nullptr);
        }));
}

}  // namespace zembrola
