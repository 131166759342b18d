#include "core/updater_service.h"

namespace zembrola::updater {

Outcome<nlohmann::json> UpdaterService::check(const UpdaterFactory& factory) {
  auto updater = factory();
  if (!updater) return Failure{updater.error()};
  auto found = updater.value()->check();
  if (!found) return Failure{found.error()};
  if (!found.value()) return nlohmann::json(nullptr);
  const PendingUpdate& update = *found.value();

  std::uint64_t rid;
  {
    std::lock_guard lock(m_mutex);
    rid = m_nextRid++;
    m_pending.emplace(rid, Entry{updater.value(), update});
  }
  nlohmann::json reply = {{"rid", rid},
                          {"currentVersion", update.currentVersion},
                          {"version", update.version},
                          {"rawJson", update.rawJson}};
  if (update.date) reply["date"] = *update.date;
  if (update.body) reply["body"] = *update.body;
  return reply;
}

Outcome<nlohmann::json> UpdaterService::downloadAndInstall(const nlohmann::json& rid,
                                                           const std::function<void(const nlohmann::json&)>& emit) {
  Entry entry;
  {
    std::lock_guard lock(m_mutex);
    const auto it = rid.is_number_unsigned() ? m_pending.find(rid.get<std::uint64_t>()) : m_pending.end();
    if (it == m_pending.end()) return Failure{"no pending update has this resource id"};
    entry = it->second;
  }
  auto ticket = UpdateTicket::take();
  if (!ticket) return Failure{kBusyText};

  DownloadCallbacks callbacks;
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
