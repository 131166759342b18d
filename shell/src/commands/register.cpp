/*
 * Builds the native commands and the updater services and puts them in the dispatcher's tables.
 * systemDeps supplies the real HTTP client, the self-replacing installer, the standard-stream
 * lines and the platform target. registerNativeCommandsWith reaches the system only through
 * NativeDeps, so another set can be passed in. Each command reads its arguments, calls one helper
 * and prefixes its failure text. The two updater services share one UpdaterService made at
 * registration.
 */
#include "commands/register.h"

#include "commands/day_store.h"
#include "commands/download_file.h"
#include "commands/install_update.h"
#include "commands/open_link.h"
#include "commands/save_dialog.h"
#include "commands/write_file.h"
#include "core/app_handle.h"
#include "core/contract.h"
#include "core/dispatcher.h"
#include "core/semver.h"
#include "core/shell_services.h"
#include "core/updater_install.h"
#include "core/updater_service.h"

namespace zembrola {
namespace {

constexpr const char* kOpenFolderPrefix = "打开文件夹错误: ";
constexpr const char* kOpenLinkPrefix = "打开链接错误: ";

// Each call of the factory reads the app's current settings and version and makes a new updater
// and client; it fails when the running version does not parse as a semantic version.
updater::UpdaterFactory factoryFor(const NativeDeps& deps, const std::shared_ptr<AppHandle>& app) {
  return [deps, app]() -> Outcome<std::shared_ptr<updater::Updater>> {
    const UpdaterSettings& configured = app->updaterSettings();
    const updater::Settings settings{configured.endpoints, configured.pubkey, configured.dangerousInsecureTransportProtocol};
    auto current = SemVer::parse(app->metadata().version);
    if (!current) return Failure{"the running version is not a semantic version: " + app->metadata().version};
    // The client is HTTPS-only unless the insecure-transport setting is on.
    std::shared_ptr<http::Client> client = deps.makeHttpClient(!settings.dangerousInsecureTransportProtocol);
    return updater::Updater::create(settings, *current, std::move(client), deps.makeInstaller(app), deps.target);
  };
}

// Accepts the contract's prefix followed by 1 to 9 digits. For example, the prefix plus "42" gives
// 42, while the prefix alone or the prefix plus "4a" gives nothing.
std::optional<std::uint32_t> channelId(const std::string& argument) {
  const std::string prefix = contractChannelPrefix();
  if (argument.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string digits = argument.substr(prefix.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  // Nine digits are at most 999999999, which fits in 32 bits, so the conversion cannot overflow.
  return static_cast<std::uint32_t>(std::stoul(digits));
}

CommandResult fromOutcome(Outcome<Json> outcome) {
  if (!outcome) return CommandResult::failure(outcome.error());
  return CommandResult::success(std::move(outcome.value()));
}

}  // namespace

NativeDeps systemDeps(std::optional<std::string> trustRoots) {
  NativeDeps deps;
  // The trust roots are copied into the lambda, and every client made gets them as its CA file.
  deps.makeHttpClient = [trustRoots](bool httpsOnly) {
    http::Options options;
    options.caFile = trustRoots;
    options.httpsOnly = httpsOnly;
    return http::makeCurlClient(std::move(options));
  };
  deps.makeInstaller = [](const std::shared_ptr<AppHandle>& app) -> std::shared_ptr<updater::Installer> {
    return std::make_shared<updater::SelfReplaceInstaller>(updater::runningExecutable(), [app](const std::string& executable) {
      // The new program starts while this one ends; it waits for the single-instance lock.
      (void)updater::startDetached(executable, {"ZEMBROLA_WAIT_FOR_LOCK=1"});
      // A graceful end lets the page's storage reach the disk.
      app->exitProcess(0);
    });
  };
  // Shared by every install_update call.
  deps.lines = std::make_shared<commands::StdStreams>();
  deps.target = updater::currentTarget();
  return deps;
}

void registerNativeCommands(CommandTable& commands, ServiceTable& services, std::optional<std::string> trustRoots,
                            std::shared_ptr<days::DayStore> dayStore) {
  NativeDeps deps = systemDeps(std::move(trustRoots));
  deps.dayStore = std::move(dayStore);
  registerNativeCommandsWith(commands, services, std::move(deps));
}

void registerNativeCommandsWith(CommandTable& table, ServiceTable& services, NativeDeps deps) {
  table.set("write_file", [](CommandContext& c) {
    const std::string path = c.args.text("path");
    const std::string contents = c.args.text("contents");
    return commands::writeFile(path, contents);
  });
  table.set("download_file", [deps](CommandContext& c) {
    const std::string url = c.args.text("url");
    const std::string path = c.args.text("path");
    // False means not HTTPS-only, so download_file also accepts plain http addresses.
    auto client = deps.makeHttpClient(false);
    return commands::downloadFile(*client, url, path);
  }, TaskLane::SystemWait);
  table.set("show_save_dialog", [](CommandContext& c) {
    const Json options = c.args.value("options");
    return commands::showSaveDialog(c.app.dialogs(), options);
  }, TaskLane::UserWait);
  table.set("open_folder", [](CommandContext& c) {
    const std::string path = c.args.text("path");
    if (auto failure = c.app.opener().open(path)) return CommandResult::failure(kOpenFolderPrefix + *failure);
    return CommandResult::success(nullptr);
  }, TaskLane::SystemWait);
  table.set("open_external_link", [](CommandContext& c) {
    const std::string url = c.args.text("url");
    // A refused address never reaches the opener; the refusal text carries the same prefix as an
    // opener failure.
    if (!commands::isOpenableLink(url)) return CommandResult::failure(std::string(kOpenLinkPrefix) + commands::kLinkRefusedText);
    if (auto failure = c.app.opener().open(url)) return CommandResult::failure(kOpenLinkPrefix + *failure);
    return CommandResult::success(nullptr);
  }, TaskLane::SystemWait);
  table.set("install_update", [deps](CommandContext& c) {
    auto app = c.request.app;
    // The restart lambda holds its own reference to the app handle.
    auto answer = commands::installUpdate(factoryFor(deps, app), *deps.lines, [app] { app->restart(); });
    // Only reached when a restart returned, which the program's restart never does.
    return answer ? *answer : CommandResult::success(nullptr);
  }, TaskLane::SystemWait);
  // The day-store commands are registered only when a store was given; otherwise those names are
  // absent from the table.
  if (auto store = deps.dayStore) {
    using DayStoreCommand = CommandResult (*)(days::DayStore&, const ArgumentReader&);
    const std::pair<const char*, DayStoreCommand> dayStoreCommands[] = {
        {"day_store_open", commands::dayStoreOpen},         {"day_store_load", commands::dayStoreLoad},
        {"day_store_bets", commands::dayStoreBets},         {"day_store_save", commands::dayStoreSave},
        {"day_store_remove", commands::dayStoreRemove},     {"day_store_keep_copy", commands::dayStoreKeepCopy}};
    for (const auto& [name, command] : dayStoreCommands)
      table.set(name, [store, command = command](CommandContext& c) { return command(*store, c.args); }, TaskLane::Store);
  }

  // A single service object, captured by both updater services below.
  auto service = std::make_shared<updater::UpdaterService>();
  services.set(serviceWire("updaterCheck"), [deps, service](const CommandRequest& r) {
    // The responder and name are copied into the callback; without a responder the outcome is
    // dropped.
    service->checkOrJoin(factoryFor(deps, r.app), [responder = r.responder, name = r.name](const Outcome<Json>& outcome) {
      if (responder)
        responder->respond(name, outcome ? CommandReply::success(outcome.value()) : CommandReply::failure(outcome.error()));
    });
  }, TaskLane::SystemWait);
  services.set(serviceWire("updaterDownloadAndInstall"), framedService([service](CommandContext& c) {
                 const std::string onEvent = c.args.text("onEvent");
                 const Json rid = c.args.value("rid");
                 const auto channel = channelId(onEvent);
                 auto sender = c.request.channels;
                 // Counts the messages sent on the channel. The end marker carries the final
                 // count, so three events are followed by end with 3.
                 std::uint64_t index = 0;
                 auto emit = [&](const Json& message) {
                   // Without a valid channel id or a sender, events are dropped, but the outcome
                   // is still answered.
                   if (channel && sender) sender->send(*channel, index++, message);
                 };
                 auto outcome = service->downloadAndInstall(rid, emit);
                 if (channel && sender) sender->end(*channel, index);
                 return fromOutcome(std::move(outcome));
               }),
               TaskLane::SystemWait);
}

}  // namespace zembrola
