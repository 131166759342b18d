#include "core/day_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>

#include "core/contract.h"
#include "core/day_store_failure.h"
#include "core/file_kind.h"
#include "core/json.h"
#include "core/wal_match.h"
#include "core/shell_texts.h"

namespace zembrola::days {
namespace {

namespace fs = std::filesystem;

// A write that finds the database held by another process waits this long before it gives up.
constexpr int kBusyTimeoutMs = 2000;
// After a checkpoint the write-ahead log is cut back to this size, so one very large save
// (moving a whole day in) does not leave a log of that size behind.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 16777216";
constexpr int kSchemaVersion = 1;
// No value can be bound to a pragma, so the version is written out here.
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 1";

constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS days ("
    " date TEXT PRIMARY KEY NOT NULL,"
    " created_at NOT NULL,"
    " updated_at NOT NULL,"
    " odds NOT NULL"
    ") WITHOUT ROWID",
    // `position` counts from 0 within the day without gaps: every write cuts a tail and appends.
    "CREATE TABLE IF NOT EXISTS bets ("
    " date TEXT NOT NULL,"
    " position INTEGER NOT NULL,"
    " number INTEGER NOT NULL,"
    " amount REAL NOT NULL,"
    " bet TEXT NOT NULL,"
    " PRIMARY KEY (date, position)"
    ") WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS adjustments ("
    " date TEXT NOT NULL,"
    " position INTEGER NOT NULL,"
    " number INTEGER NOT NULL,"
    " amount REAL NOT NULL,"
    " adjustment TEXT NOT NULL,"
    " PRIMARY KEY (date, position)"
    ") WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS copies ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " text TEXT NOT NULL,"
    " kept_at INTEGER NOT NULL"
    ")",
};

// The statements of one item table (bets or adjustments), which have the same shape.
struct ItemSql {
  const char* table;
  const char* last;
  const char* cut;
  const char* insert;
  const char* page;
  const char* removeDays;  // ?1: the dates as a JSON list
};

constexpr ItemSql kBetSql{
    "bets",
    "SELECT position FROM bets WHERE date = ?1 ORDER BY position DESC LIMIT 1",
    "DELETE FROM bets WHERE date = ?1 AND position >= ?2",
    "INSERT INTO bets (date, position, number, amount, bet) VALUES (?1, ?2, ?3, ?4, ?5)",
    "SELECT position, bet FROM bets WHERE date = ?1 AND position >= ?2 ORDER BY position LIMIT ?3",
    "DELETE FROM bets WHERE date IN (SELECT value FROM json_each(?1))",
};

constexpr ItemSql kAdjustmentSql{
    "adjustments",
    "SELECT position FROM adjustments WHERE date = ?1 ORDER BY position DESC LIMIT 1",
    "DELETE FROM adjustments WHERE date = ?1 AND position >= ?2",
    "INSERT INTO adjustments (date, position, number, amount, adjustment) VALUES (?1, ?2, ?3, ?4, ?5)",
    "SELECT position, adjustment FROM adjustments WHERE date = ?1 AND position >= ?2 ORDER BY position LIMIT ?3",
    "DELETE FROM adjustments WHERE date IN (SELECT value FROM json_each(?1))",
};

bool isSuccess(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

bool isDamage(const SqliteError& e) {
  const int primary = e.code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// What the page can read back of a stored item: the JSON text of an object, no larger than a save
// may send (a larger one, stored before that bound, would hold up every read and every copy).
bool readableItem(std::string_view text) {
  static const std::size_t itemBytes = contractDayStoreLimits().at("itemBytes").get<std::size_t>();
  if (text.size() > itemBytes) return false;
  const auto start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && text[start] == '{' && Json::accept(text.begin(), text.end());
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

}  // namespace

bool isDayKey(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (t[i] < '0' || t[i] > '9') return false;
  auto digits = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

namespace {

// The one connection and the failure of the call in progress.
struct Connection {
  sqlite3* db = nullptr;
  SqliteError error;  // why the current call failed

  // Records the failure of `rc`, reading the connection's own account of it.
  bool check(int rc) {
    if (isSuccess(rc)) return true;
    error.code = db ? sqlite3_extended_errcode(db) : rc;
    if ((error.code & 0xff) != (rc & 0xff)) error.code = rc;  // the connection still holds an earlier call's code
    error.systemErrno = db ? sqlite3_system_errno(db) : 0;
    error.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return false;
  }

  void close() {
    sqlite3_close_v2(db);
    db = nullptr;
  }
  // Closes without the checkpoint a close normally makes, so a file found damaged is moved aside
  // exactly as it was found, its log beside it.
  void closeUntouched() {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
  }

  // One statement whose rows are not needed.
  bool run(const char* sql);
  bool begin(bool write) { return run(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
  bool commit() { return run("COMMIT"); }
  // Ends a transaction a failure left open; keeps the failure that caused it.
  void rollback() {
    if (!db || sqlite3_get_autocommit(db)) return;
    const SqliteError cause = error;
    (void)run("ROLLBACK");
    error = cause;
  }
};

// A prepared statement that records its failures in the connection and finalizes itself.
class Statement {
 public:
  Statement(Connection& c, const char* sql) : c_(c) { ok_ = c.check(sqlite3_prepare_v2(c.db, sql, -1, &stmt_, nullptr)); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return ok_; }

  Statement& bind(int index, std::string_view text) {
    if (ok_) ok_ = c_.check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
  }
  Statement& bind(int index, std::int64_t value) {
    if (ok_) ok_ = c_.check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& bind(int index, double value) {
    if (ok_) ok_ = c_.check(sqlite3_bind_double(stmt_, index, value));
    return *this;
  }
  Statement& bind(int index, const Number& value) {
    std::visit([&](auto v) { bind(index, v); }, value);
    return *this;
  }

  // Steps once: true with a row; false at the end or on failure (ok() tells which).
  bool row() {
    if (!ok_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ok_ = c_.check(rc);
    return false;
  }
  // Steps to the end.
  bool run() {
    while (row()) {
    }
    return ok_;
  }
  // Ready to run again with new values (earlier bindings stay).
  void again() { sqlite3_reset(stmt_); }

  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  // Nothing when the value is no finite number.
  std::optional<Number> number(int column) const {
    const int type = sqlite3_column_type(stmt_, column);
    if (type == SQLITE_INTEGER) return sqlite3_column_int64(stmt_, column);
    const double value = sqlite3_column_double(stmt_, column);
    if (type != SQLITE_FLOAT || !std::isfinite(value)) return std::nullopt;
    return value;
  }

 private:
  Connection& c_;
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

bool Connection::run(const char* sql) { return Statement(*this, sql).run(); }

std::optional<std::int64_t> countOf(Connection& c, const ItemSql& sql, const std::string& date) {
  Statement last(c, sql.last);
  last.bind(1, date);
  if (last.row()) return last.integer(0) + 1;
  if (!last.ok()) return std::nullopt;
  return 0;
}

bool keepText(Connection& c, const std::string& key, std::string_view text) {
  Statement keep(c,
                 "INSERT INTO copies (key, text, kept_at) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET text = excluded.text, kept_at = excluded.kept_at");
  return keep.bind(1, key).bind(2, text).bind(3, nowMs()).run();
}

// The day row's values; nothing when any of them is no number.
std::optional<DayHeader> headerOf(const Statement& row) {
  const auto createdAt = row.number(0), updatedAt = row.number(1), odds = row.number(2);
  if (!createdAt || !updatedAt || !odds) return std::nullopt;
  return DayHeader{*createdAt, *updatedAt, *odds};
}

// Before a save writes over the day row, a row that cannot be read is kept as SQLite quotes it.
bool keepUnreadableHeader(Connection& c, const std::string& date) {
  Statement stored(c,
                   "SELECT created_at, updated_at, odds, "
                   "quote(created_at) || ', ' || quote(updated_at) || ', ' || quote(odds) FROM days WHERE date = ?1");
  stored.bind(1, date);
  if (!stored.row()) return stored.ok();
  if (headerOf(stored)) return true;
  return keepText(c, "day_store.days." + date + "." + std::to_string(nowMs()), stored.text(3));
}

// Before a cut, the text of every row from `from` on that cannot be read is kept.
bool keepUnreadableItems(Connection& c, const ItemSql& sql, const std::string& date, std::int64_t from) {
  Statement rows(c, sql.page);
  rows.bind(1, date).bind(2, from).bind(3, std::int64_t{-1});
  const std::string keyStart = std::string("day_store.") + sql.table + "." + date + ".";
  while (rows.row()) {
    const std::string text = rows.text(1);
    if (readableItem(text)) continue;
    if (!keepText(c, keyStart + std::to_string(rows.integer(0)) + "." + std::to_string(nowMs()), text)) return false;
  }
  return rows.ok();
}

bool writeTail(Connection& c, const ItemSql& sql, const std::string& date, const ItemTail& tail, std::int64_t stored) {
  if (tail.from < stored) {
    if (!keepUnreadableItems(c, sql, date, tail.from)) return false;
    Statement cut(c, sql.cut);
    if (!cut.bind(1, date).bind(2, tail.from).run()) return false;
  }
  if (tail.items.empty()) return true;
  Statement insert(c, sql.insert);
  insert.bind(1, date);
  std::int64_t position = tail.from;
  for (const StoredItem& item : tail.items) {
    if (!insert.bind(2, position++).bind(3, item.number).bind(4, item.amount).bind(5, item.json).run()) return false;
    insert.again();
  }
  return true;
}

std::optional<std::vector<StoredText>> itemTexts(Connection& c, const ItemSql& sql, const std::string& date,
                                                 std::int64_t from, std::int64_t count) {
  Statement page(c, sql.page);
  page.bind(1, date).bind(2, from).bind(3, count);
  std::vector<StoredText> out;
  while (page.row()) {
    std::string text = page.text(1);
    out.push_back(readableItem(text) ? StoredText(std::move(text)) : std::nullopt);
  }
  if (!page.ok()) return std::nullopt;
  return out;
}

bool quickCheck(Connection& c) {
  Statement check(c, "PRAGMA quick_check");
  if (!check.row()) {
    if (check.ok()) c.error = {SQLITE_CORRUPT, 0, "quick_check answered nothing"};
    return false;
  }
  const std::string verdict = check.text(0);
  if (verdict == "ok") return true;
  c.error = {SQLITE_CORRUPT, 0, verdict};
  return false;
}

// A file's saves are numbered from a random start, so two files seldom share numbers.
std::int64_t randomSaveStart() {
  std::uint32_t start = 0;
  sqlite3_randomness(sizeof start, &start);
  return start & 0x7fffffff;
}

bool setSaveNumber(Connection& c, std::int64_t number) {
  // No value can be bound to a pragma; the number is written out.
  return c.run(("PRAGMA application_id = " + std::to_string(number)).c_str());
}

// Stamps the file's header with the number of this save (see wal_match.h). A file not numbered
// yet (kept from before saves were numbered) starts where a new file does.
bool stampSave(Connection& c) {
  Statement current(c, "PRAGMA application_id");
  if (!current.row()) return false;
  const std::int64_t found = current.integer(0);
  return setSaveNumber(c, found == 0 ? randomSaveStart() : nextSaveNumber(found));
}

bool ensureSchema(Connection& c) {
  Statement version(c, "PRAGMA user_version");
  if (!version.row()) return false;
  if (version.integer(0) >= kSchemaVersion) return true;
  if (!c.begin(true)) return false;
  for (const char* sql : kSchema) {
    if (!c.run(sql)) {
      c.rollback();
      return false;
    }
  }
  if (!setSaveNumber(c, randomSaveStart()) || !c.run(kSetSchemaVersion) || !c.commit()) {
    c.rollback();
    return false;
  }
  return true;
}

// Opens `file` with the durability settings and checks it; closed again on any failure.
bool connectTo(Connection& c, const std::string& file) {
  if (!c.check(sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr))) {
    c.closeUntouched();
    return false;
  }
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
  bool ok = true;
  {
    Statement wal(c, "PRAGMA journal_mode = WAL");
    ok = wal.row();
    if (ok && wal.text(0) != "wal") {
      c.error = {SQLITE_CANTOPEN, 0, "the write-ahead log cannot be used here (journal mode " + wal.text(0) + ")"};
      ok = false;
    }
  }
  ok = ok && c.run("PRAGMA synchronous = FULL") && c.run(kJournalSizeLimit) && quickCheck(c) && ensureSchema(c);
  if (!ok) c.closeUntouched();
  return ok;
}

// The name of a kind the store does not open; none for a file it opens (or finds missing).
const char* refusedKind(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
    case FileKind::Unseen:  // SQLite's open tells why
    case FileKind::Regular:
      return nullptr;
    case FileKind::Folder:
      return texts::kFileKindFolder;
    case FileKind::Pipe:
      return texts::kFileKindPipe;
    case FileKind::CharacterDevice:
      return texts::kFileKindCharacterDevice;
    case FileKind::BlockDevice:
      return texts::kFileKindBlockDevice;
    case FileKind::Socket:
      return texts::kFileKindSocket;
    case FileKind::Other:
      return texts::kFileKindOther;
  }
  return texts::kFileKindOther;
}

}  // namespace

struct DayStore::impl {
  std::string folder;
  std::string file;
  std::mutex mutex;
  Connection c;
  bool closed = false;
  std::optional<std::string> movedAside;
  bool logChecked = false;
  std::optional<std::string> logMovedAside;

  bool folderWritable() const {
    if (::access(folder.c_str(), W_OK) != 0) return false;
    return ::access(file.c_str(), F_OK) != 0 || ::access(file.c_str(), W_OK) == 0;
  }

  Failure failed() const { return Failure{failureText(c.error, folderWritable())}; }
  // The failure after ending the transaction it left open.
  Failure rolledBack() {
    c.rollback();
    return failed();
  }

  // Renames the file's companions named by `suffixes` to a dated name beginning with `name` that
  // nothing has taken yet, and answers that name; the first must exist, the others go when present.
  std::optional<std::string> moveToDatedName(const char* name, std::initializer_list<const char*> suffixes);
  bool moveAside();
  // Before the first open: a log that is not the file's own goes aside with its index.
  bool moveForeignLogAside();
  // The refusal when the file, its log or its index is something other than a regular file: the
  // log check and SQLite would wait on a pipe for ever, and nothing of it is the store's to move.
  std::optional<std::string> notRegularFiles() const;
  bool connect();
  Status ready();
};

std::optional<std::string> DayStore::impl::moveToDatedName(const char* name, std::initializer_list<const char*> suffixes) {
  const std::string base = (fs::path(folder) / name).string() + utcStamp();
  std::string target;
  for (int n = 1;; ++n) {
    target = base;
    if (n > 1) target.append("-").append(std::to_string(n));
    target.append(".sqlite3");
    if (!exists(target) && !exists(target + "-wal") && !exists(target + "-shm")) break;
  }
  bool first = true;
  for (const char* suffix : suffixes) {
    const std::string from = file + suffix;
    if (!std::exchange(first, false) && !exists(from)) continue;
    if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) return std::nullopt;
  }
  return target;
}

bool DayStore::impl::moveAside() {
  const SqliteError damage = c.error;
  movedAside = moveToDatedName("days.damaged-", {"", "-wal", "-shm"});
  if (movedAside) return true;
  // What could not be moved stays where it is, and the store stays closed with the damage.
  c.error = damage;
  c.error.systemErrno = errno;
  return false;
}

bool DayStore::impl::moveForeignLogAside() {
  if (logChecked) return true;
  if (logOfAnotherFile(file, file + "-wal")) {
    logMovedAside = moveToDatedName("days.unmatched-log-", {"-wal", "-shm"});
    if (!logMovedAside) {
      // Opened with that log, the file would take its pages: the store stays closed.
      c.error = {SQLITE_CANTOPEN, errno, "the log beside the file is another database's and cannot be moved aside"};
      return false;
    }
  }
  logChecked = true;
  return true;
}

bool DayStore::impl::connect() {
  if (!moveForeignLogAside()) return false;
  if (connectTo(c, file)) return true;
  if (!isDamage(c.error)) return false;
  // A file that cannot be read as a database is kept whole under another name.
  return moveAside() && connectTo(c, file);
}

std::optional<std::string> DayStore::impl::notRegularFiles() const {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string path = file + suffix;
    if (const char* kind = refusedKind(fileKindAt(path)))
      return failureText(path.c_str()) + texts::kDayStoreNotAFile + kind + texts::kDayStoreNotAFileAfter;
  }
  return std::nullopt;
}

Status DayStore::impl::ready() {
  if (closed) return Failure{failureText(texts::kDayStoreClosed)};
  if (c.db) return succeeded();
  if (auto refused = notRegularFiles()) return Failure{*refused};
  if (!connect()) return failed();
  return succeeded();
}

DayStore::DayStore(std::string folder) : m_impl(std::make_unique<impl>()) {
  m_impl->folder = std::move(folder);
  m_impl->file = (fs::path(m_impl->folder) / kDatabaseName).string();
}

DayStore::~DayStore() { close(); }

std::string DayStore::path() const { return m_impl->file; }

void DayStore::close() {
  std::lock_guard lock(m_impl->mutex);
  m_impl->c.close();
  m_impl->closed = true;
}

Outcome<OpenedStore> DayStore::open() {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  OpenedStore opened;
  Statement dates(s.c, "SELECT date FROM days ORDER BY date");
  while (dates.row()) opened.dates.push_back(dates.text(0));
  if (!dates.ok()) return s.failed();
  opened.movedAside = s.movedAside;
  opened.logMovedAside = s.logMovedAside;
  return opened;
}

Outcome<std::optional<StoredDay>> DayStore::load(const std::string& date) {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  // One read transaction, so the header, the count and the adjustments agree.
  if (!s.c.begin(false)) return s.failed();
  Statement header(s.c, "SELECT created_at, updated_at, odds FROM days WHERE date = ?1");
  header.bind(1, date);
  if (!header.row()) {
    if (!header.ok()) return s.rolledBack();
    s.c.rollback();
    return std::optional<StoredDay>();
  }
  StoredDay day;
  day.header = headerOf(header);
  const auto count = countOf(s.c, kBetSql, date);
  auto adjustments = count ? itemTexts(s.c, kAdjustmentSql, date, 0, -1) : std::nullopt;
  if (!adjustments || !s.c.commit()) return s.rolledBack();
  day.betCount = *count;
  day.adjustments = std::move(*adjustments);
  return std::optional<StoredDay>(std::move(day));
}

Outcome<std::vector<StoredText>> DayStore::bets(const std::string& date, std::int64_t from, std::int64_t count) {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  auto page = itemTexts(s.c, kBetSql, date, from, count);
  if (!page) return s.failed();
  return std::move(*page);
}

Outcome<SavedCounts> DayStore::save(const DaySave& day) {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  if (!s.c.begin(true)) return s.failed();
  const auto bets = countOf(s.c, kBetSql, day.date);
  const auto adjustments = bets ? countOf(s.c, kAdjustmentSql, day.date) : std::nullopt;
  if (!adjustments) return s.rolledBack();
  if (day.bets.from > *bets || day.adjustments.from > *adjustments) {
    s.c.rollback();
    return Failure{contractDayStoreFailure("positionRefused")};
  }
  if (!stampSave(s.c) || !keepUnreadableHeader(s.c, day.date)) return s.rolledBack();
  Statement header(s.c,
                   "INSERT INTO days (date, created_at, updated_at, odds) VALUES (?1, ?2, ?3, ?4) "
                   "ON CONFLICT (date) DO UPDATE SET created_at = excluded.created_at, "
                   "updated_at = excluded.updated_at, odds = excluded.odds");
  header.bind(1, day.date).bind(2, day.header.createdAt).bind(3, day.header.updatedAt).bind(4, day.header.odds);
  if (!header.run() || !writeTail(s.c, kBetSql, day.date, day.bets, *bets) ||
      !writeTail(s.c, kAdjustmentSql, day.date, day.adjustments, *adjustments) || !s.c.commit())
    return s.rolledBack();
  return SavedCounts{day.bets.from + static_cast<std::int64_t>(day.bets.items.size()),
                     day.adjustments.from + static_cast<std::int64_t>(day.adjustments.items.size())};
}

Status DayStore::remove(const std::vector<std::string>& dates) {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  const std::string list = Json(dates).dump();
  if (!s.c.begin(true)) return s.failed();
  for (const char* sql : {kBetSql.removeDays, kAdjustmentSql.removeDays,
                          "DELETE FROM days WHERE date IN (SELECT value FROM json_each(?1))"}) {
    Statement remove(s.c, sql);
    if (!remove.bind(1, list).run()) return s.rolledBack();
  }
  if (!s.c.commit()) return s.rolledBack();
  return succeeded();
}

Status DayStore::keepCopy(const std::string& key, const std::string& text) {
  impl& s = *m_impl;
  std::lock_guard lock(s.mutex);
  if (auto r = s.ready(); !r) return Failure{r.error()};
  if (!keepText(s.c, key, text)) return s.failed();
  return succeeded();
}

}  // namespace zembrola::days
