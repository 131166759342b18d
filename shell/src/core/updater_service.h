#pragma once
// The page's side of the updater: "plugin:updater|check" answers the UpdateMetadata record (or
// null) and registers the pending update under a resource id; "plugin:updater|download_and_install"
// downloads and installs the update of that id, sending "Started", "Progress" and "Finished" to the
// page's channel. Failure texts are the updater's own; the page adds its prefixes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/outcome.h"
#include "core/updater.h"

namespace zembrola::updater {

// Makes the updater anew for every call, so a failure to obtain it is reported with that call.
using UpdaterFactory = std::function<Outcome<std::shared_ptr<Updater>>()>;

using CheckAnswer = std::function<void(const Outcome<nlohmann::json>&)>;

class UpdaterService {
 public:
  // JSON null when nothing newer is offered, else {rid, currentVersion, version, date?, body?, rawJson}.
  // The pending update keeps the updater it was found with, and only what installing needs; it
  // replaces any earlier one, so only the latest check's offer can be installed.
  [[nodiscard]] Outcome<nlohmann::json> check(const UpdaterFactory& factory);

  // One check at a time: a caller that comes while a check runs is answered with that check's
  // outcome and returns at once, so waiting callers hold no thread. The first caller runs the
  // check and answers everyone, itself included.
  void checkOrJoin(const UpdaterFactory& factory, CheckAnswer answer);

  // `rid` as the page sends it (a number). Answers null when an installation returns, which the
  // Linux installer never does: it ends the process.
  [[nodiscard]] Outcome<nlohmann::json> downloadAndInstall(const nlohmann::json& rid,
                                                           const std::function<void(const nlohmann::json&)>& emit);

 private:
  std::mutex m_mutex;
  std::uint64_t m_nextRid = 1;
  struct Entry {
    std::shared_ptr<Updater> updater;
    PendingUpdate update;
  };
  std::map<std::uint64_t, Entry> m_pending;
  std::vector<CheckAnswer> m_waiting;  // the callers of the check that is running
};

}  // namespace zembrola::updater
