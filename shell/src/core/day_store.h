#pragma once
// The day store: every kept day's record in one SQLite database in the data folder, one row per
// bet and per adjustment, so a change writes only itself. Every write is one transaction that is
// on disk when the call returns (WAL, synchronous commits). A file found damaged at open is moved
// aside under a dated name and a new one is started; it is never emptied. A log beside the file
// that is another file's (wal_match.h) is moved aside before SQLite can replay it.
//
// Calls may come from any thread; they are served one at a time on the one connection.
// Failures are the page's texts: the fixed prefix and a cause (day_store_failure.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/outcome.h"

namespace zembrola::days {

inline constexpr const char* kDatabaseName = "days.sqlite3";

// A number as the page sent it; a whole number comes back whole.
using Number = std::variant<std::int64_t, double>;

struct DayHeader {
  Number createdAt;
  Number updatedAt;
  Number odds;
};

// One bet or adjustment: its compact JSON text, with the number and the amount beside it.
struct StoredItem {
  std::int64_t number = 0;
  double amount = 0;
  std::string json;
};

// The stored items from position `from` on are replaced by `items`.
struct ItemTail {
  std::int64_t from = 0;
  std::vector<StoredItem> items;
};

struct DaySave {
  std::string date;
  DayHeader header;
  ItemTail bets;
  ItemTail adjustments;
};

struct SavedCounts {
  std::int64_t bets = 0;
  std::int64_t adjustments = 0;
};

struct OpenedStore {
  std::vector<std::string> dates;         // every day with a record, ascending
  std::optional<std::string> movedAside;  // the damaged file this run moved aside
  // Where this run moved a log that was not the file's own (with its index), named as a file.
  std::optional<std::string> logMovedAside;
};

// A stored bet or adjustment text; nothing when its row cannot be read.
using StoredText = std::optional<std::string>;

struct StoredDay {
  std::optional<DayHeader> header;  // nothing when the day row's values cannot be read
  std::int64_t betCount = 0;
  std::vector<StoredText> adjustments;  // in order
};

// A YYYY-MM-DD text naming a real calendar day.
[[nodiscard]] bool isDayKey(std::string_view text);

class DayStore {
 public:
  // The database is `folder`/days.sqlite3; nothing is touched until the first call.
  explicit DayStore(std::string folder);
  ~DayStore();
  DayStore(const DayStore&) = delete;
  DayStore& operator=(const DayStore&) = delete;

  // Opens the database when it is not open yet (every other call does the same, so a store that
  // could not be opened at start is tried again) and answers the kept days.
  [[nodiscard]] Outcome<OpenedStore> open();
  // Nothing when the day has no record.
  [[nodiscard]] Outcome<std::optional<StoredDay>> load(const std::string& date);
  // The JSON texts of the bets at positions from … from+count-1 (fewer at the end).
  [[nodiscard]] Outcome<std::vector<StoredText>> bets(const std::string& date, std::int64_t from, std::int64_t count);
  // Writes the day's header and both tails in one transaction. A tail that starts beyond the
  // stored items is refused and nothing is written. Unreadable rows written over are kept first.
  [[nodiscard]] Outcome<SavedCounts> save(const DaySave& day);
  // Removes each day with all its rows; absent days are fine.
  [[nodiscard]] Status remove(const std::vector<std::string>& dates);
  // Keeps a damaged record's raw text under `key` (the same key again replaces it).
  [[nodiscard]] Status keepCopy(const std::string& key, const std::string& text);
  // Waits for a call in progress, then closes the database; later calls fail.
  void close();

  [[nodiscard]] std::string path() const;

 private:
  struct impl;
  std::unique_ptr<impl> m_impl;
};

}  // namespace zembrola::days
