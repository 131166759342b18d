/*
 * Serves the page's updater calls by keeping the latest offer found by a check, under a numbered
 * resource id, until the page asks to install it. `check` builds a fresh updater through the
 * factory and stores a trimmed copy of the offer together with that updater. `checkOrJoin` lets
 * concurrent checks share one run. `downloadAndInstall` looks the id up, takes the process-wide
 * `UpdateTicket`, and forwards download progress as JSON events. `m_mutex` guards the ids, the
 * pending map and the waiting list, and is released before any network work.
 */
#include "core/updater_service.h"

namespace zembrola::updater {

Outcome<nlohmann::json> UpdaterService::check(const UpdaterFactory& factory) {
  auto updater = factory();
  if (!updater) return Failure{updater.error()};
  auto found = updater.value()->check();
  if (!found) return Failure{found.error()};
  // Finding nothing newer also drops any earlier offer, so its id can no longer be installed.
  if (!found.value()) {
    std::lock_guard lock(m_mutex);
    m_pending.clear();
    return nlohmann::json(nullptr);
  }
  PendingUpdate& update = *found.value();

  // The notes and the manifest go to the page only; they can be megabytes.
  PendingUpdate kept{update.version, update.currentVersion, update.url, update.signature, {}, {}, {}};
  std::uint64_t rid;
  {
    std::lock_guard lock(m_mutex);
    // Ids start at 1 and only grow, so an id from a replaced offer is never found again.
    rid = m_nextRid++;
    m_pending.clear();
    m_pending.emplace(rid, Entry{updater.value(), std::move(kept)});
  }
  nlohmann::json reply = {{"rid", rid},
                          {"currentVersion", update.currentVersion},
                          {"version", update.version},
                          {"rawJson", std::move(update.rawJson)}};
  if (update.date) reply["date"] = std::move(*update.date);
  if (update.body) reply["body"] = std::move(*update.body);
  return reply;
}

void UpdaterService::checkOrJoin(const UpdaterFactory& factory, CheckAnswer answer) {
  {
    std::lock_guard lock(m_mutex);
    m_waiting.push_back(std::move(answer));
    // The first caller sees a size of 1 and runs the check; later callers only queue their answer
    // and return.
    if (m_waiting.size() > 1) return;
  }
  // Whatever happens inside, the joined callers must hear of it, or every later check would join
  // one that never ends.
  Outcome<nlohmann::json> outcome = Failure{"the update check ended without an answer"};
  try {
    outcome = check(factory);
  } catch (const std::exception& e) {
    outcome = Failure{e.what()};
  }
  std::vector<CheckAnswer> waiting;
  {
    std::lock_guard lock(m_mutex);
    // The list is emptied under the lock, so a caller arriving after this point starts a new
    // check. Answers are then sent outside the lock.
    waiting.swap(m_waiting);
  }
  for (const auto& each : waiting) each(outcome);
}

Outcome<nlohmann::json> UpdaterService::downloadAndInstall(const nlohmann::json& rid,
                                                           const std::function<void(const nlohmann::json&)>& emit) {
  Entry entry;
  {
    std::lock_guard lock(m_mutex);
    // Only an unsigned JSON number can match, so a negative id or a string id gives "not found".
    // The entry is copied so the lock is not held during the download.
    const auto it = rid.is_number_unsigned() ? m_pending.find(rid.get<std::uint64_t>()) : m_pending.end();
    if (it == m_pending.end()) return Failure{"no pending update has this resource id"};
    entry = it->second;
  }
  // The ticket lives until this function returns, and its destructor frees the flag on every path.
  auto ticket = UpdateTicket::take();
  if (!ticket) return Failure{kBusyText};

  DownloadCallbacks callbacks;
  // The callbacks capture `emit` by reference, which stays valid because they run only inside the
  // call below.
  callbacks.onStart = [&](std::optional<std::uint64_t> total) {
    emit({{"event", "Started"}, {"data", {{"contentLength", total ? nlohmann::json(*total) : nlohmann::json(nullptr)}}}});
  };
  callbacks.onChunk = [&](std::uint64_t length, std::optional<std::uint64_t>) {
    emit({{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
  };
  callbacks.onFinish = [&] { emit({{"event", "Finished"}}); };
  if (auto done = entry.updater->downloadAndInstall(entry.update, callbacks); !done) return Failure{done.error()};
  return nlohmann::json(nullptr);
}

}  // namespace zembrola::updater
