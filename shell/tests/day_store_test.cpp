// The day store against real files: what each write leaves on disk, the refusals, a damaged file,
// a full disk, a read-only folder, a second process on the same file and very large days.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <thread>

#include "core/day_store.h"
#include "core/day_store_failure.h"
#include "core/wal_match.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using days::DaySave;
using days::DayStore;
using days::ItemTail;
using days::Number;
using days::StoredItem;
using days::StoredText;
using testing::TempDir;
namespace fs = std::filesystem;

// Every failure text the store returns begins with this prefix. Tests either compare the whole
// text as the prefix plus a fixed part, or check only that the text starts with it.
const std::string kPrefix = "本地数据库错误: ";

// Builds the i-th bet the same way on every call. The number cycles through 1 to 49 (i = 0 gives
// 1, i = 48 gives 49, i = 49 gives 1 again), the amount is 10 + i, and the id inside the JSON
// carries i. That makes every bet's text distinct, so texts read back can be checked position by
// position.
StoredItem bet(int i) {
  const int number = i % 49 + 1;
  return {number, 10.0 + i,
          R"({"amount":)" + std::to_string(10 + i) + R"(,"id":"b)" + std::to_string(i) + R"(","number":)" +
              std::to_string(number) + R"(,"odds":48,"timestamp":1738291200000,"type":"single"})"};
}

// The number cycles as it does for bets and the id carries i. The amount goes into the JSON
// through std::to_string, which writes six decimals (500 becomes "500.000000"), so tests compare
// the built text, not a hand-written one.
StoredItem adjustment(int i, double amount) {
  return {i % 49 + 1, amount, R"({"adjustmentAmount":)" + std::to_string(amount) + R"(,"id":"a)" + std::to_string(i) + "\"}"};
}

// Consecutive bets from first up to first + count - 1; bets(3, 2) is bet(3), bet(4). Position k of
// a day saved from these slices therefore holds bet(k).
std::vector<StoredItem> bets(int first, int count) {
  std::vector<StoredItem> out;
  for (int i = first; i < first + count; ++i) out.push_back(bet(i));
  return out;
}

// The texts load and bets are expected to return for these items, in the same order. An unreadable
// row comes back as an empty entry instead, as the UnreadableRows cases show.
std::vector<StoredText> textsOf(const std::vector<StoredItem>& items) {
  std::vector<StoredText> out;
  for (const auto& item : items) out.push_back(item.json);
  return out;
}

// Every save built here sends the same createdAt and updatedAt and, by default, integer odds of
// 48. Each tail is the position it starts at plus the items from there on. Empty tails leave the
// items alone when their position equals the stored count.
DaySave day(const std::string& date, ItemTail betTail = {}, ItemTail adjustmentTail = {}, Number odds = std::int64_t{48}) {
  return DaySave{date, {std::int64_t{1738281600000}, std::int64_t{1738291200000}, odds}, std::move(betTail),
                 std::move(adjustmentTail)};
}

// One value read straight from the file with a connection of the test's own.
std::string scalar(const std::string& file, const std::string& sql) {
  // Opened read-only, so a check never changes the file it inspects.
  sqlite3* db = nullptr;
  // Stays "<error>" when the open or the prepare fails, so a broken query shows up as a mismatch
  // and not as a crash.
  std::string out = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (rc == SQLITE_DONE) out = "<none>";
    }
    sqlite3_finalize(stmt);
  }
  // The handle is closed even when the open failed, as SQLite requires, and closing a null handle
  // does nothing.
  sqlite3_close(db);
  return out;
}

// Each test gets a fresh temporary folder and a store on it that has not been opened yet. Several
// tests call save or load without open, so the store must open itself on first use.
struct Store : ::testing::Test {
  TempDir dir;
  std::unique_ptr<DayStore> store = std::make_unique<DayStore>(dir.path().string());
  std::string file() const { return dir.file("days.sqlite3"); }

  // Returns -1 when the load fails or the day has no record. A failed load is also recorded as a
  // test failure.
  std::int64_t betCount(const std::string& date) {
    auto loaded = store->load(date);
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() && *loaded ? (*loaded)->betCount : -1;
  }
  std::vector<StoredText> allBets(const std::string& date) {
    // One page of a million items holds any day these tests build, so this returns the whole day.
    auto page = store->bets(date, 0, 1'000'000);
    EXPECT_TRUE(page.ok());
    return page.ok() ? *page : std::vector<StoredText>{};
  }
};

// A fresh store lists no days, moved nothing aside, and leaves exactly four tables in the file.
TEST_F(Store, StartsEmptyWithItsTablesInWriteAheadMode) {
  auto opened = store->open();
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_TRUE(opened->dates.empty());
  EXPECT_FALSE(opened->movedAside);
  // The journal mode is read from a second connection. WAL mode is stored in the file, so it shows
  // there and not only on the store's own connection.
  EXPECT_EQ(scalar(file(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar(file(), "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
            "adjustments,bets,copies,days");
  // Loading a day that was never saved succeeds with an empty result rather than a failure.
  auto loaded = store->load("2025-01-31");
  ASSERT_TRUE(loaded.ok());
  EXPECT_FALSE(*loaded);
}

TEST_F(Store, ConfirmsAppendAndTheWholeDayReadsBackInOrder) {
  auto first = store->save(day("2025-01-31", {0, bets(0, 3)}));
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first->bets, 3);
  // The second tail starts at 3, the count already stored, so its bets are appended. The result
  // reports the day's total, not the number added.
  auto second = store->save(day("2025-01-31", {3, bets(3, 2)}));
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second->bets, 5);

  EXPECT_EQ(allBets("2025-01-31"), textsOf(bets(0, 5)));
  // bets(date, from, count) pages by position: from 2, count 2 gives positions 2 and 3.
  EXPECT_EQ(*store->bets("2025-01-31", 2, 2), textsOf(bets(2, 2)));
  // A page that runs past the end returns what remains (one bet here), and a page starting at the
  // end returns nothing.
  EXPECT_EQ(*store->bets("2025-01-31", 4, 50), textsOf(bets(4, 1)));
  EXPECT_TRUE(store->bets("2025-01-31", 5, 50)->empty());
  // An unknown day pages as empty, not as a failure.
  EXPECT_TRUE(store->bets("2025-02-01", 0, 50)->empty());
  // The amounts are 10 through 14, which sum to 60. SQLite prints a real sum as "60.0".
  EXPECT_EQ(scalar(file(), "SELECT sum(amount) FROM bets"), "60.0");
}

TEST_F(Store, OddsChangeRewritesTheDayRowAndKeepsTheBets) {
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 4)})).ok());
  // The bet tail starts at the stored count of 4 and carries no items, so only the day row
  // changes.
  DaySave change = day("2025-01-31", {4, {}}, {}, 47.5);
  change.header.updatedAt = std::int64_t{1738299999999};
  auto saved = store->save(change);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->bets, 4);

  auto loaded = store->load("2025-01-31");
  ASSERT_TRUE(loaded.ok() && *loaded);
  EXPECT_EQ((*loaded)->header->odds, Number{47.5});
  EXPECT_EQ((*loaded)->header->updatedAt, Number{std::int64_t{1738299999999}});
  // createdAt matches the value this save sent along with the new odds.
  EXPECT_EQ((*loaded)->header->createdAt, Number{std::int64_t{1738281600000}});
  EXPECT_EQ((*loaded)->betCount, 4);
  EXPECT_EQ(allBets("2025-01-31"), textsOf(bets(0, 4)));
}

TEST_F(Store, AdjustmentsAppendOneAtATimeAndLoadInOrder) {
  const StoredItem a0 = adjustment(0, 500), a1 = adjustment(1, -120.25);
  // An adjustment tail starting at 1 after one stored adjustment appends, just as a bet tail does.
  ASSERT_TRUE(store->save(day("2025-01-31", {0, {}}, {0, {a0}})).ok());
  auto saved = store->save(day("2025-01-31", {0, {}}, {1, {a1}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->adjustments, 2);
  auto loaded = store->load("2025-01-31");
  ASSERT_TRUE(loaded.ok() && *loaded);
  EXPECT_EQ((*loaded)->adjustments, (std::vector<StoredText>{a0.json, a1.json}));
}

TEST_F(Store, ATailFromAnEarlierPositionReplacesWhatFollowsIt) {
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 5)}, {0, {adjustment(0, 1), adjustment(1, 2)}})).ok());
  // A bet tail from 2 keeps positions 0 and 1 and replaces positions 2 to 4 with bet(100), which
  // leaves 3 bets. An adjustment tail from 1 with no items drops the second adjustment.
  auto saved = store->save(day("2025-01-31", {2, bets(100, 1)}, {1, {}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->bets, 3);
  EXPECT_EQ(saved->adjustments, 1);
  EXPECT_EQ(allBets("2025-01-31"), (std::vector<StoredText>{bet(0).json, bet(1).json, bet(100).json}));
  EXPECT_EQ((*store->load("2025-01-31"))->adjustments, std::vector<StoredText>{adjustment(0, 1).json});
}

TEST_F(Store, AResetEmptiesTheDayButKeepsItsRecord) {
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 5)}, {0, {adjustment(0, 1)}}, 45.0)).ok());
  // Both tails start at 0 and carry nothing, which empties the day. The header of this save
  // carries the default odds, so the day's odds go back from 45 to 48.
  auto saved = store->save(day("2025-01-31", {0, {}}, {0, {}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->bets, 0);
  EXPECT_EQ(saved->adjustments, 0);
  auto loaded = store->load("2025-01-31");
  ASSERT_TRUE(loaded.ok() && *loaded);
  EXPECT_EQ((*loaded)->betCount, 0);
  EXPECT_TRUE((*loaded)->adjustments.empty());
  EXPECT_EQ((*loaded)->header->odds, Number{std::int64_t{48}});
  // The day's record stays, so open still lists its date.
  EXPECT_EQ(*store->open()->dates.begin(), "2025-01-31");
}

// Start positions for a save that must be refused. Any position greater than the stored count
// fails.
struct Mismatch {
  const char* label;
  std::int64_t betsFrom, adjustmentsFrom;
};
class Positions : public Store, public ::testing::WithParamInterface<Mismatch> {};

// The day holds 3 bets and 1 adjustment, so a bet tail may start at most at 3 and an adjustment
// tail at most at 1. The "adjustments" case sends a valid bet position, so the test shows the
// whole save is refused when either tail is out of place.
TEST_P(Positions, BeyondTheStoredItemsAreRefusedAndNothingIsWritten) {
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 3)}, {0, {adjustment(0, 1)}})).ok());
  auto refused = store->save(day("2025-01-31", {GetParam().betsFrom, bets(3, 1)}, {GetParam().adjustmentsFrom, {}}, 40.0));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kPrefix + "写入位置与已存数据不符");
  auto loaded = store->load("2025-01-31");
  // The refused save carried odds of 40, so odds still at 48 show that its header was not written
  // either.
  EXPECT_EQ((*loaded)->header->odds, Number{std::int64_t{48}});
  EXPECT_EQ((*loaded)->betCount, 3);
  EXPECT_EQ((*loaded)->adjustments.size(), 1u);

  // A day without a record has nothing stored, so only position 0 fits.
  ASSERT_FALSE(store->save(day("2025-02-01", {GetParam().betsFrom, {}}, {GetParam().adjustmentsFrom, {}})).ok());
  // The refused save on a new day also creates no record for it.
  EXPECT_FALSE(*store->load("2025-02-01"));
}
INSTANTIATE_TEST_SUITE_P(Cases, Positions,
                         ::testing::Values(Mismatch{"bets", 4, 1}, Mismatch{"adjustments", 3, 2},
                                           Mismatch{"both", 9, 9}),
                         [](const auto& info) { return std::string(info.param.label); });

// Three days are saved. The remove call names two of them and a date that was never stored. The
// absent date is no error, and every row of the removed days goes while the remaining day is
// untouched.
TEST_F(Store, RemovingDaysTakesAllTheirRowsAndLeavesTheOthers) {
  for (const char* date : {"2025-01-24", "2025-01-25", "2025-01-31"})
    ASSERT_TRUE(store->save(day(date, {0, bets(0, 3)}, {0, {adjustment(0, 1)}})).ok());
  ASSERT_TRUE(store->remove({"2025-01-24", "2025-01-31", "2024-12-01"}).ok());
  EXPECT_EQ(store->open()->dates, std::vector<std::string>{"2025-01-25"});
  EXPECT_FALSE(*store->load("2025-01-24"));
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM bets WHERE date <> '2025-01-25'"), "0");
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM adjustments WHERE date <> '2025-01-25'"), "0");
  EXPECT_EQ(betCount("2025-01-25"), 3);
  // Removing an empty list of days succeeds.
  EXPECT_TRUE(store->remove({}).ok());
}

// keepCopy stores any text under a key, even text that is not JSON and text that holds a quote. A
// second copy under the same key replaces the first, so only one row remains.
TEST_F(Store, KeepsACopyUnderItsKeyAndTheSameKeyReplacesIt) {
  const std::string key = "zembrola_corrupt_lottery_daily_data_2025-01-31_1738291200000";
  ASSERT_TRUE(store->keepCopy(key, "{not json").ok());
  ASSERT_TRUE(store->keepCopy(key, "{not json 中文 \"").ok());
  EXPECT_EQ(scalar(file(), "SELECT text FROM copies WHERE key = '" + key + "'"), "{not json 中文 \"");
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM copies"), "1");
}

// Number holds either an integer or a double. A fractional createdAt comes back as a double and an
// integer updatedAt comes back as an integer, so both the value and its kind survive a save.
TEST_F(Store, NumbersComeBackAsTheyWereSent) {
  DaySave fractional = day("2025-01-31", {0, {}}, {0, {}}, 47.25);
  fractional.header.createdAt = 1738281600000.5;
  ASSERT_TRUE(store->save(fractional).ok());
  auto loaded = store->load("2025-01-31");
  EXPECT_EQ((*loaded)->header->createdAt, Number{1738281600000.5});
  EXPECT_EQ((*loaded)->header->updatedAt, Number{std::int64_t{1738291200000}});
  EXPECT_EQ((*loaded)->header->odds, Number{47.25});
}

// Eight threads each own one day ("2025-01-20" to "2025-01-27"). In each of 25 rounds a thread
// appends 4 bets at position i*4 and then loads the day. Any failure caused by overlapping calls
// is counted, and each day must end with exactly bets(0, 100).
TEST_F(Store, CallsFromManyThreadsAreServedOneAtATime) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t]() {
      const std::string date = "2025-01-2" + std::to_string(t);
      for (int i = 0; i < 25; ++i) {
        if (!store->save(day(date, {i * 4, bets(i * 4, 4)})).ok()) ++failures;
        if (!store->load(date).ok()) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(allBets("2025-01-2" + std::to_string(t)), textsOf(bets(0, 100)));
}

TEST_F(Store, ItsFilesAreClosedOnExec) {
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 1)})).ok());
  std::vector<std::string> seen;
  // Every descriptor whose link target starts with the store file's path is checked, which covers
  // the file, its -wal log and its -shm index. The test also requires that the file and the log
  // are both found.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    if (ec || target.rfind(file(), 0) != 0) continue;
    seen.push_back(target);
    const int fd = std::stoi(entry.path().filename().string());
    // Without FD_CLOEXEC, a program started by exec would inherit the database descriptors.
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), file()), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), file() + "-wal"), seen.end());
}

TEST_F(Store, ACallAfterCloseFailsAndWritesNothing) {
  ASSERT_TRUE(store->open().ok());
  // close is final. The next call fails with a prefixed text instead of opening the store again.
  store->close();
  auto refused = store->save(day("2025-01-31"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().rfind(kPrefix, 0), 0u);
  // The earlier open created the tables, so the count can be read, and it shows the refused save
  // wrote no day.
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM days"), "0");
}

// ---- a damaged file --------------------------------------------------------------------------

// ---- one row that cannot be read ---------------------------------------------------------------

// Runs `sql` on the file with a connection of the test's own.
void execute(const std::string& file, const std::string& sql) {
  // A read-write connection of its own. The ASSERT returns from this helper early when the open
  // fails.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A way to make one stored row unreadable, paired with where its text must end up once the day is
// written over.
struct UnreadableRow {
  const char* label;
  const char* damage;     // makes one row unreadable
  const char* keptUnder;  // the key its text is kept under, as a LIKE pattern
  std::string keptText;   // the text kept
};
class UnreadableRows : public Store, public ::testing::WithParamInterface<UnreadableRow> {};

// The first day holds 3 bets, 2 adjustments and odds of 45.5. The second day stays untouched so
// the test can show that damage to one day does not spread to another.
TEST_P(UnreadableRows, AreMissingInTheirPlaceAndTheirTextIsKeptWhenTheDayIsWrittenOver) {
  const StoredItem a0 = adjustment(0, 5), a1 = adjustment(1, -2);
  ASSERT_TRUE(store->save(day("2025-01-31", {0, bets(0, 3)}, {0, {a0, a1}}, 45.5)).ok());
  ASSERT_TRUE(store->save(day("2025-02-01", {0, bets(0, 2)})).ok());
  execute(file(), GetParam().damage);
  const std::string label = GetParam().label;

  // Everything else reads; the one row is missing in its place, so positions and counts hold.
  auto loaded = store->load("2025-01-31");
  ASSERT_TRUE(loaded.ok() && *loaded) << (loaded.ok() ? "" : loaded.error());
  EXPECT_EQ((*loaded)->betCount, 3);
  std::vector<StoredText> expectedBets = textsOf(bets(0, 3));
  std::vector<StoredText> expectedAdjustments{a0.json, a1.json};
  // Both bet cases damage position 1, so that entry reads as empty while the other positions still
  // line up.
  if (label.rfind("bet", 0) == 0) expectedBets[1].reset();
  if (label == "adjustment") expectedAdjustments[0].reset();
  EXPECT_EQ(allBets("2025-01-31"), expectedBets);
  EXPECT_EQ((*loaded)->adjustments, expectedAdjustments);
  // A damaged day row leaves the day loadable, but without a header.
  EXPECT_EQ((*loaded)->header.has_value(), label != "day");
  EXPECT_EQ(allBets("2025-02-01"), textsOf(bets(0, 2)));

  // An append leaves an item row where it is; the day row is written over by every save.
  ASSERT_TRUE(store->save(day("2025-01-31", {3, bets(3, 1)}, {2, {}})).ok());
  // An append rewrites no item row, so only the day case, whose row every save rewrites, has kept
  // a copy at this point.
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM copies"), label == "day" ? "1" : "0");
  // The whole day written from position 0 (what the page sends after reading it) keeps the text first.
  auto saved = store->save(day("2025-01-31", {0, bets(10, 2)}, {0, {a1}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  // The key ends in a part the test does not fix, so it is matched with LIKE.
  EXPECT_EQ(scalar(file(), std::string("SELECT text FROM copies WHERE key LIKE '") + GetParam().keptUnder + "'"),
            GetParam().keptText);
  // Still one copy, also in the day case: the append above already rewrote the day row in readable
  // form, so this save found nothing more to keep.
  EXPECT_EQ(scalar(file(), "SELECT count(*) FROM copies"), "1");
  EXPECT_EQ(allBets("2025-01-31"), textsOf(bets(10, 2)));
  loaded = store->load("2025-01-31");
  EXPECT_EQ((*loaded)->adjustments, std::vector<StoredText>{a1.json});
  // The last save's header carried the default odds of 48.
  EXPECT_EQ((*loaded)->header->odds, Number{std::int64_t{48}});
}
// Four cases: a bet whose JSON is cut short, and a bet whose text is larger than a save may send
// (2500 zero bytes in hex make 5000 '0' characters). The other two are an adjustment that is an
// array and not an object, and a day row with non-number odds and a blob createdAt. The day row's
// kept text lists its values as SQL literals.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableRows,
    ::testing::Values(
        UnreadableRow{"bet", R"(UPDATE bets SET bet = '{"id":"x","number":1,' WHERE date = '2025-01-31' AND position = 1)",
                      "day_store.bets.2025-01-31.1.%", R"({"id":"x","number":1,)"},
        UnreadableRow{"bet_larger_than_a_save_may_send",
                      R"(UPDATE bets SET bet = '{"id":"' || hex(zeroblob(2500)) || '","number":1}' WHERE date = '2025-01-31' AND position = 1)",
                      "day_store.bets.2025-01-31.1.%", R"({"id":")" + std::string(5000, '0') + R"(","number":1})"},
        UnreadableRow{"adjustment", "UPDATE adjustments SET adjustment = '[1,2]' WHERE position = 0",
                      "day_store.adjustments.2025-01-31.0.%", "[1,2]"},
        UnreadableRow{"day", "UPDATE days SET odds = 'x4', created_at = x'00ff' WHERE date = '2025-01-31'",
                      "day_store.days.2025-01-31.%", "X'00FF', 1738291200000, 'x4'"}),
    [](const auto& info) { return std::string(info.param.label); });

// Overwrites the middle of a real database with other bytes, so that a page no longer reads.
void damagePages(const std::string& file) {
  // The file must be longer than 8 pages of 4096 bytes. Pages 2 to 5 are overwritten and the first
  // two pages stay, so the file still opens as a database and fails only when those pages are
  // read.
  std::string bytes = testing::readFile(file);
  ASSERT_GT(bytes.size(), 8 * 4096u);
  for (size_t i = 2 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
  testing::writeFile(file, bytes);
}

// Two kinds of damage: a file that is not a database at all, and a real database with overwritten
// pages.
struct Damage {
  const char* label;
  bool wholeFile;  // not a database at all, or a database with damaged pages
};
class DamagedFile : public Store, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsMovedAsideWholeAndANewStoreStarts) {
  if (GetParam().wholeFile) {
    testing::writeFile(file(), std::string("this is no database, only text that was here before\n") + std::string(5000, 'x'));
  } else {
    {
      // 2000 bets make the file long enough for damagePages. Closing the store before the damage
      // is done lets SQLite move the log into the file, so the bets sit in the pages being
      // overwritten.
      DayStore before(dir.path().string());
      ASSERT_TRUE(before.save(day("2025-01-31", {0, bets(0, 2000)})).ok());
    }
    damagePages(file());
  }
  // An empty log placed beside the file must be moved together with it.
  testing::writeFile(file() + "-wal", "");  // a log beside it goes with it
  const std::string oldBytes = testing::readFile(file());

  auto opened = store->open();
  ASSERT_TRUE(opened.ok()) << opened.error();
  ASSERT_TRUE(opened->movedAside);
  const std::string moved = *opened->movedAside;
  EXPECT_EQ(fs::path(moved).parent_path(), dir.path());
  // The moved file sits in the same folder, named with an 8-digit date and a 6-digit time.
  EXPECT_TRUE(std::regex_match(fs::path(moved).filename().string(), std::regex(R"(days\.damaged-\d{8}-\d{6}\.sqlite3)")))
      << moved;
  // It is moved byte for byte, not repaired or rewritten.
  EXPECT_EQ(testing::readFile(moved), oldBytes);
  EXPECT_TRUE(fs::exists(moved + "-wal"));
  EXPECT_TRUE(opened->dates.empty());

  // The new file takes writes, and a later open of this run still says what was moved.
  ASSERT_TRUE(store->save(day("2025-02-01", {0, bets(0, 1)})).ok());
  // Later opens on the same store object keep reporting the path that was moved.
  EXPECT_EQ(store->open()->movedAside, moved);
  EXPECT_EQ(testing::readFile(moved), oldBytes);
}
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"not_a_database", true}, Damage{"damaged_pages", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The three earlier files carry stamps for the second the test starts in and the next two, in UTC
// as the store's names use. If the open falls in any of these seconds, the plain damaged name is
// taken. The store must then pick a suffixed name (the test expects -2), and every earlier file
// must keep its bytes.
TEST_F(Store, AnEarlierMovedFileIsNeverReplaced) {
  // The names of this second and the next two are taken already.
  std::vector<std::pair<std::string, std::string>> earlier;
  const std::time_t now = std::time(nullptr);
  for (int s = 0; s < 3; ++s) {
    const std::time_t at = now + s;
    std::tm utc{};
    gmtime_r(&at, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    earlier.emplace_back(dir.file(std::string("days.damaged-") + stamp + ".sqlite3"), "earlier " + std::to_string(s));
    testing::writeFile(earlier.back().first, earlier.back().second);
  }
  // 5000 bytes that are not a database make the open move the file aside.
  testing::writeFile(file(), std::string(5000, 'b'));
  auto opened = store->open();
  ASSERT_TRUE(opened.ok() && opened->movedAside);
  EXPECT_TRUE(std::regex_match(*opened->movedAside, std::regex(R"(.*/days\.damaged-\d{8}-\d{6}-2\.sqlite3)")))
      << *opened->movedAside;
  EXPECT_EQ(testing::readFile(*opened->movedAside), std::string(5000, 'b'));
  for (const auto& [path, bytes] : earlier) EXPECT_EQ(testing::readFile(path), bytes);
}

// ---- a log beside a file it does not belong to ----------------------------------------------------

// A backup as `sqlite3 days.sqlite3 ".backup backup.sqlite3"` takes it.
void backUp(const std::string& from, const std::string& to) {
  // Uses SQLite's online backup API. A step of -1 copies every page at once, so the target becomes
  // a complete standalone copy with no log of its own.
  sqlite3 *source = nullptr, *target = nullptr;
  ASSERT_EQ(sqlite3_open(from.c_str(), &source), SQLITE_OK);
  ASSERT_EQ(sqlite3_open(to.c_str(), &target), SQLITE_OK);
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  ASSERT_NE(backup, nullptr);
  EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
  sqlite3_backup_finish(backup);
  sqlite3_close(target);
  sqlite3_close(source);
}

// What is copied over the crashed file before it is opened: nothing, a backup of a different
// store, or a backup of the same store taken earlier.
enum class CopiedIn { nothing, anotherStoresBackup, anEarlierBackup };
struct LogCase {
  const char* label;
  CopiedIn copiedIn;  // over the file, after the crash
  bool checkpoint;    // part of the log was taken into the file before the crash
  int betsPerSave = 10;  // 2,000 make the log long enough for SQLite's own checkpoints
};
class LogBeside : public ::testing::TestWithParam<LogCase> {};

// "live" holds the running store, "crashed" receives its file and log as a crash leaves them, and
// "other" holds a separate store. The log is foreign exactly when a backup has been copied over
// the file after the crash.
TEST_P(LogBeside, IsMovedAsideOnlyWhenItIsNotTheFilesOwn) {
  TempDir dir;
  const std::string live = dir.file("live"), crashed = dir.file("crashed"), other = dir.file("other");
  for (const auto& folder : {live, crashed, other}) fs::create_directory(folder);
  // This holds the file name with a leading slash, appended to each folder path.
  const std::string backup = dir.file("backup.sqlite3"), file = "/days.sqlite3";
  if (GetParam().copiedIn == CopiedIn::anotherStoresBackup) {
    DayStore another(other);
    ASSERT_TRUE(another.save(day("2025-01-30", {0, bets(0, 1)}, {}, 40.0)).ok());
    backUp(other + file, backup);
  }
  {
    DayStore running(live);
    const int n = GetParam().betsPerSave;
    // There are 30 saves of n bets each. The earlier backup is taken after the tenth save, so it
    // holds 10*n bets, which is the 100 checked below. The checkpoint after the fifteenth save
    // empties the log, so the log that remains belongs to a later state of the same file.
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(running.save(day("2025-01-31", {i * n, bets(i * n, n)})).ok());
      if (i == 9 && GetParam().copiedIn == CopiedIn::anEarlierBackup) backUp(live + file, backup);
      if (i == 14 && GetParam().checkpoint) execute(live + file, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The file and its log as a crash leaves them.
    for (const char* suffix : {"", "-wal"}) fs::copy_file(live + file + suffix, crashed + file + suffix);
  }
  if (GetParam().copiedIn != CopiedIn::nothing)
    fs::copy_file(backup, crashed + file, fs::copy_options::overwrite_existing);
  const std::string log = testing::readFile(crashed + file + "-wal");
  // A WAL log begins with a 32-byte header, so anything longer holds at least one frame.
  ASSERT_GT(log.size(), 32u);

  DayStore store(crashed);
  auto opened = store.open();
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The database file itself is never moved aside in these cases, only the log.
  EXPECT_FALSE(opened->movedAside);
  if (GetParam().copiedIn == CopiedIn::nothing) {
    EXPECT_FALSE(opened->logMovedAside);
    // When the log is the file's own, it is replayed and every one of the 30 saves is there.
    EXPECT_EQ((*store.load("2025-01-31"))->betCount, 30 * GetParam().betsPerSave);
    return;
  }
  ASSERT_TRUE(opened->logMovedAside);
  EXPECT_TRUE(std::regex_match(*opened->logMovedAside, std::regex(R"(.*/days\.unmatched-log-\d{8}-\d{6}\.sqlite3)")))
      << *opened->logMovedAside;
  // The log is moved beside a renamed file and keeps its bytes.
  EXPECT_EQ(testing::readFile(*opened->logMovedAside + "-wal"), log);
  // The backup reads as it was taken.
  if (GetParam().copiedIn == CopiedIn::anotherStoresBackup) {
    EXPECT_EQ(opened->dates, std::vector<std::string>{"2025-01-30"});
    EXPECT_EQ((*store.load("2025-01-30"))->header->odds, Number{40.0});
  } else {
    // The earlier backup reads with the 100 bets it had when it was taken, and nothing from the
    // foreign log is mixed in.
    EXPECT_EQ((*store.load("2025-01-31"))->betCount, 100);
  }
  // A later start finds nothing more to move.
  ASSERT_TRUE(store.save(day("2025-02-01", {0, bets(0, 1)})).ok());
  store.close();
  // A new store on the same folder after a save and a close finds no log that does not match.
  DayStore again(crashed);
  EXPECT_FALSE(again.open()->logMovedAside);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LogBeside,
    ::testing::Values(LogCase{"the_files_own", CopiedIn::nothing, false},
                      LogCase{"the_files_own_after_a_checkpoint", CopiedIn::nothing, true},
                      LogCase{"the_files_own_after_checkpoints_of_sqlites_own", CopiedIn::nothing, false, 2000},
                      LogCase{"another_stores_backup_copied_in", CopiedIn::anotherStoresBackup, false},
                      LogCase{"an_earlier_backup_copied_in_after_a_checkpoint", CopiedIn::anEarlierBackup, true}),
    [](const auto& info) { return std::string(info.param.label); });

// logOfAnotherFile answers false whenever it cannot tell: when neither file exists, or when the
// file is not a database and the log holds only junk. A log is moved only on a positive match.
TEST(LogMatch, IsTakenAsTheFilesOwnWhenItCannotBeTold) {
  TempDir dir;
  const std::string file = dir.file("days.sqlite3");
  EXPECT_FALSE(days::logOfAnotherFile(file, file + "-wal"));  // neither exists
  testing::writeFile(file, "not a database");
  testing::writeFile(file + "-wal", std::string(4096, 'x'));
  EXPECT_FALSE(days::logOfAnotherFile(file, file + "-wal"));
}

// ---- a store kept from before saves were numbered -------------------------------------------------

// A store as the versions before numbered saves left it: schema in place, no number in its header.
std::string unnumberedStore(const TempDir& dir) {
  // One day is saved and the store is closed, so the file holds the full schema.
  const std::string made = dir.file("unnumbered");
  fs::create_directory(made);
  {
    DayStore store(made);
    EXPECT_TRUE(store.save(day("2025-01-30", {0, bets(0, 1)})).ok());
  }
  // The store keeps its save number in the header's application_id. Setting it to 0 makes the file
  // look unnumbered.
  execute(made + "/days.sqlite3", "PRAGMA application_id = 0");
  return made + "/days.sqlite3";
}

// Two copies of the same unnumbered store each take 3 saves. If both counted from 1 they would
// reach the same number, and one's log could pass as the other's. The test shows that the first
// number is drawn at random and that the logs are told apart.
TEST(UpgradedStore, ItsFirstSaveNumbersItFromARandomStartSoAnotherUpgradedStoresLogIsNotTakenAsItsOwn) {
  TempDir dir;
  const std::string unnumbered = unnumberedStore(dir);
  ASSERT_EQ(scalar(unnumbered, "PRAGMA application_id"), "0");
  const std::string ours = dir.file("ours"), theirs = dir.file("theirs"), file = "/days.sqlite3";
  for (const auto& folder : {ours, theirs}) {
    fs::create_directory(folder);
    fs::copy_file(unnumbered, folder + file);
  }
  {
    DayStore store(ours);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(store.save(day("2025-01-31", {i - 1, bets(i - 1, 1)})).ok());
  }
  const std::string crashedLog = dir.file("their.wal");
  {
    DayStore store(theirs);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(store.save(day("2025-02-01", {i - 1, bets(i - 1, 1)})).ok());
    fs::copy_file(theirs + file + "-wal", crashedLog);  // as their crash leaves it
  }
  // Ours counted on from a start of its own, not from 1.
  const std::int64_t number = std::stoll(scalar(ours + file, "PRAGMA application_id"));
  EXPECT_NE(number, 3);
  EXPECT_GT(number, 0);
  EXPECT_NE(scalar(theirs + file, "PRAGMA application_id"), scalar(ours + file, "PRAGMA application_id"));
  // The shared-memory index of ours is removed so it is not read together with the foreign log.
  fs::remove(ours + file + "-shm");
  fs::copy_file(crashedLog, ours + file + "-wal", fs::copy_options::overwrite_existing);
  EXPECT_TRUE(days::logOfAnotherFile(ours + file, ours + file + "-wal"));

  // The saves after the first count on by one, as a new store's do.
  fs::remove(ours + file + "-wal");
  {
    DayStore store(ours);
    ASSERT_TRUE(store.save(day("2025-02-02", {0, bets(0, 1)})).ok());
  }
  // A single further save moves the number one step, as nextSaveNumber computes it.
  EXPECT_EQ(std::stoll(scalar(ours + file, "PRAGMA application_id")), days::nextSaveNumber(number));
}

// ---- something other than a regular file where the store's files belong ------------------------

enum class Thing { pipe, folder, socket, device };
// A special file placed where one of the store's files belongs, and the word the failure text uses
// for it.
struct NotAFile {
  const char* label;
  const char* suffix;  // which of the store's files it stands in for
  Thing thing;
  const char* kind;    // as the failure names it
};
class NotAFileAt : public ::testing::TestWithParam<NotAFile> {};

// Builds each kind of special file at the given path.
void make(Thing thing, const std::string& path) {
  switch (thing) {
    case Thing::pipe:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
      break;
    case Thing::folder:
      fs::create_directory(path);
      break;
    case Thing::socket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un at{};
      at.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof at.sun_path);
      // The zero-initialised address keeps a terminating zero after the path, which the size check
      // above leaves room for.
      std::memcpy(at.sun_path, path.c_str(), path.size());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0) << std::strerror(errno);
      ::close(fd);
      break;
    }
    case Thing::device:
      // The symlink points at /dev/zero, a character device.
      fs::create_symlink("/dev/zero", path);  // followed, as an open would follow it
      break;
  }
}

// The store answers at once (a pipe would hold the log check or SQLite's open for ever), names the
// path and what stands there, and moves, removes or creates nothing.
TEST_P(NotAFileAt, IsRefusedAtOnceByNameAndLeftAsItIs) {
  // For the log and index cases, a real store is made first so that the main file exists beside
  // the special file.
  TempDir dir;
  const std::string folder = dir.file("s");
  fs::create_directory(folder);
  const std::string file = folder + "/days.sqlite3";
  if (std::string(GetParam().suffix) != "") {
    DayStore earlier(folder);
    ASSERT_TRUE(earlier.save(day("2025-01-31", {0, bets(0, 1)})).ok());
  }
  const std::string path = file + GetParam().suffix;
  make(GetParam().thing, path);
  // Sorted names in the folder, compared before and after to show nothing was moved, removed or
  // created.
  const auto listing = [&]() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = listing();

  DayStore store(folder);
  // The text names the exact path and the kind of file found there, and open and save both return
  // it.
  const std::string expected = kPrefix + path + " 不是普通文件，而是" + GetParam().kind + "，请把它移走";
  auto opened = store.open();
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), expected);
  auto saved = store.save(day("2025-02-01", {0, bets(0, 1)}));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), expected);
  store.close();
  EXPECT_EQ(listing(), before);
  if (GetParam().thing == Thing::pipe) EXPECT_TRUE(fs::is_fifo(path));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NotAFileAt,
    ::testing::Values(NotAFile{"a_pipe_as_the_file", "", Thing::pipe, "命名管道"},
                      NotAFile{"a_pipe_as_the_log", "-wal", Thing::pipe, "命名管道"},
                      NotAFile{"a_pipe_as_the_index", "-shm", Thing::pipe, "命名管道"},
                      NotAFile{"a_folder_as_the_file", "", Thing::folder, "文件夹"},
                      NotAFile{"a_socket_as_the_log", "-wal", Thing::socket, "套接字"},
                      NotAFile{"a_device_as_the_file", "", Thing::device, "字符设备"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the folder's own troubles: full, read-only, held by another process -----------------------

// Mounts made by this test process stay in a mount namespace of its own and vanish with it.
bool privateMounts() {
  // Static, so the unshare happens once per process. It needs privileges, so it fails without root
  // and the result is cached as false. Marking / recursively private stops mounts made later from
  // spreading to the host's namespace.
  static const bool ok = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

// Undoes a mount when it goes out of scope. MNT_DETACH detaches the mount even while files under
// it are open. unmount clears the path, so the destructor does not repeat it.
struct MountedAt {
  std::string path;
  ~MountedAt() { unmount(); }
  void unmount() {
    if (!path.empty()) umount2(path.c_str(), MNT_DETACH);
    path.clear();
  }
};

// A 768k tmpfs fills after a modest number of saves. Each save appends 200 bets at the count
// acknowledged so far, so position k always holds bet(k), and the loop stops at the first failure
// or after 1000 saves.
TEST(StoreOnAFullDisk, FailsWithTheDiskFullCauseAndKeepsEveryAcknowledgedSave) {
  TempDir dir;
  const std::string small = dir.file("small");
  fs::create_directory(small);
  MountedAt mounted;
  // When the mount cannot be made, errno comes from the unshare or the mount that failed.
  if (!privateMounts() || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=768k") != 0)
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): " << std::strerror(errno);
  mounted.path = small;

  DayStore store(small);
  std::int64_t acknowledged = 0;
  std::optional<std::string> failure;
  for (int i = 0; i < 1000 && !failure; ++i) {
    auto saved = store.save(day("2025-01-31", {acknowledged, bets(static_cast<int>(acknowledged), 200)}));
    if (saved.ok()) {
      acknowledged = saved->bets;
    } else {
      failure = saved.error();
    }
  }
  ASSERT_TRUE(failure) << "the disk never filled";
  EXPECT_EQ(*failure, kPrefix + "磁盘已满");
  ASSERT_GT(acknowledged, 0);
  // Every acknowledged bet is there; the failed write left nothing of itself.
  auto page = store.bets("2025-01-31", 0, 50'000);
  ASSERT_TRUE(page.ok()) << page.error();
  // Every bet from an acknowledged save reads back, and the failed save added nothing.
  EXPECT_EQ(*page, textsOf(bets(0, static_cast<int>(acknowledged))));
}

// Makes `folder` read-only: a read-only bind mount as root (to whom permission bits are no bar),
// else the permission bits. False when neither can be done.
bool makeReadOnly(const std::string& folder, MountedAt& mounted) {
  // When not root, the permission bits are enough.
  if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
  if (!privateMounts() || mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // The path is recorded before the remount, so the bind mount is detached even when the remount
  // fails.
  mounted.path = folder;
  return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// In a read-only folder the store cannot create its file, so open fails with the read-only folder
// text.
TEST(StoreInAReadOnlyFolder, ANewStoreCannotStartThere) {
  TempDir dir;
  const std::string folder = dir.file("data");
  fs::create_directory(folder);
  MountedAt mounted;
  if (!makeReadOnly(folder, mounted)) GTEST_SKIP() << "the folder cannot be made read-only here";
  DayStore store(folder);
  auto opened = store.open();
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), kPrefix + "数据文件夹不可写");
  // Every later call tries again and says the same.
  auto saved = store.save(day("2025-01-31"));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), kPrefix + "数据文件夹不可写");
}

// A store saved before the folder became read-only can still be found there, but every write is
// refused.
TEST(StoreInAReadOnlyFolder, AnExistingStoreRefusesWritesAndLosesNothing) {
  TempDir dir;
  const std::string folder = dir.file("data");
  fs::create_directory(folder);
  {
    DayStore before(folder);
    ASSERT_TRUE(before.save(day("2025-01-31", {0, bets(0, 3)})).ok());
  }
  MountedAt mounted;
  if (!makeReadOnly(folder, mounted)) GTEST_SKIP() << "the folder cannot be made read-only here";
  DayStore store(folder);
  auto refused = store.save(day("2025-01-31", {3, bets(3, 1)}));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kPrefix + "数据文件夹不可写");
  // keepCopy is refused like save.
  EXPECT_FALSE(store.keepCopy("k", "v").ok());
  // After unmounting, a new store shows the refused save lost none of the three stored bets.
  mounted.unmount();
  DayStore after(folder);
  auto loaded = after.load("2025-01-31");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ((*loaded)->betCount, 3);
}

// The sqlite3 command-line program on the same file, fed one line at a time.
class OtherProcess {
 public:
  // Runs the sqlite3 program in batch mode on the store's file, with its input and output on
  // pipes.
  explicit OtherProcess(const std::string& file) : child_(testing::spawnPiped({"sqlite3", "-batch", file})) {}
  // Closing its input ends the program's input, so it exits; waitpid then reaps it.
  ~OtherProcess() {
    close(child_.in);
    close(child_.out);
    int status;
    waitpid(child_.pid, &status, 0);
  }
  void send(const std::string& lines) {
    // A short write fails the test.
    ASSERT_EQ(write(child_.in, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }
  // The next line it prints (`.system echo` lines come from a child of its own, unbuffered).
  std::string line() { return testing::readLine(child_.out); }

 private:
  testing::PipedChild child_;
};

// The other process takes the write lock with BEGIN IMMEDIATE and holds it. The store's save must
// then fail with the busy text, and the same save must succeed once the lock is released.
TEST(StoreHeldByAnotherProcess, WaitsThenFailsWithTheBusyCauseAndWorksOnceItIsFree) {
  ASSERT_TRUE(testing::haveProgram("sqlite3")) << "scripts/setup.sh installs the sqlite3 program";
  TempDir dir;
  DayStore store(dir.path().string());
  ASSERT_TRUE(store.save(day("2025-01-31", {0, bets(0, 2)})).ok());

  OtherProcess other(dir.file("days.sqlite3"));
  // The echo follows the statements, so reading "holding" means the lock is already held.
  other.send("BEGIN IMMEDIATE;\nINSERT INTO copies VALUES ('other', 'x', 0);\n.system echo holding\n");
  ASSERT_EQ(other.line(), "holding");

  auto refused = store.save(day("2025-01-31", {2, bets(2, 1)}));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kPrefix + "数据库正被另一个进程使用");

  other.send("ROLLBACK;\n.system echo free\n");
  ASSERT_EQ(other.line(), "free");
  auto saved = store.save(day("2025-01-31", {2, bets(2, 1)}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  // 3 bets in total shows the refused save left nothing behind.
  EXPECT_EQ(saved->bets, 3);
}

// ---- size ---------------------------------------------------------------------------------------

TEST(StoreAtScale, SevenDaysOfHalfAMillionBetsEachSaveAndRestoreWhole) {
  TempDir dir;
  // Seven days of the same 500,000 bets each.
  const std::vector<StoredItem> sent = bets(0, 500'000);
  std::vector<std::string> dates;
  {
    DayStore store(dir.path().string());
    for (int d = 1; d <= 7; ++d) {
      // The dates run only from 01 to 07, so a single digit after "0" is enough.
      dates.push_back("2025-01-0" + std::to_string(d));
      auto saved = store.save(day(dates.back(), {0, sent}));
      ASSERT_TRUE(saved.ok()) << saved.error();
      EXPECT_EQ(saved->bets, 500'000);
    }
  }
  // A later run finds all seven; one of them read back page by page equals what was sent.
  DayStore store(dir.path().string());
  auto opened = store.open();
  ASSERT_TRUE(opened.ok()) << opened.error();
  // A new store on the same folder lists all seven dates in this order.
  EXPECT_EQ(opened->dates, dates);
  for (const auto& date : dates) {
    auto loaded = store.load(date);
    ASSERT_TRUE(loaded.ok() && *loaded);
    EXPECT_EQ((*loaded)->betCount, 500'000);
    // A page starting at the last position, 499,999, returns only the last bet.
    EXPECT_EQ(*store.bets(date, 499'999, 50'000), std::vector<StoredText>{sent.back().json});
  }
  std::vector<StoredText> restored;
  // Ten full pages of 50,000 cover the day, and the empty eleventh page ends the loop.
  for (std::int64_t from = 0;; from += 50'000) {
    auto page = store.bets("2025-01-04", from, 50'000);
    ASSERT_TRUE(page.ok()) << page.error();
    if (page->empty()) break;
    restored.insert(restored.end(), page->begin(), page->end());
  }
  // With == inside EXPECT_TRUE, a mismatch is reported without printing half a million texts.
  EXPECT_TRUE(restored == textsOf(sent));
}

// ---- texts ----------------------------------------------------------------------------------------

struct Cause {
  const char* label;
  days::SqliteError error;
  bool folderWritable;
  const char* expected;
};
class Causes : public ::testing::TestWithParam<Cause> {};
TEST_P(Causes, ReadAsTheirFixedText) {
  EXPECT_EQ(days::failureText(GetParam().error, GetParam().folderWritable), GetParam().expected);
}
// A write error with ENOSPC reads as a full disk, and CANTOPEN with EROFS in a folder that cannot
// be written reads as a read-only folder. BUSY and LOCKED share the busy text, and CORRUPT and
// NOTADB share the damaged text. Any other failure gets a general text that quotes SQLite's
// message.
INSTANTIATE_TEST_SUITE_P(
    Codes, Causes,
    ::testing::Values(
        Cause{"full", {SQLITE_FULL, 0, "database or disk is full"}, true, "本地数据库错误: 磁盘已满"},
        Cause{"write_error_out_of_space", {SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error"}, true, "本地数据库错误: 磁盘已满"},
        Cause{"read_only", {SQLITE_READONLY, 0, "attempt to write a readonly database"}, true, "本地数据库错误: 数据文件夹不可写"},
        Cause{"cannot_open_in_read_only_folder", {SQLITE_CANTOPEN, EROFS, "unable to open database file"}, false,
              "本地数据库错误: 数据文件夹不可写"},
        Cause{"busy", {SQLITE_BUSY, 0, "database is locked"}, true, "本地数据库错误: 数据库正被另一个进程使用"},
        Cause{"locked", {SQLITE_LOCKED, 0, "database table is locked"}, true, "本地数据库错误: 数据库正被另一个进程使用"},
        Cause{"corrupt", {SQLITE_CORRUPT, 0, "database disk image is malformed"}, true, "本地数据库错误: 数据库文件已损坏"},
        Cause{"not_a_database", {SQLITE_NOTADB, 0, "file is not a database"}, true, "本地数据库错误: 数据库文件已损坏"},
        Cause{"other", {SQLITE_CANTOPEN, ENOENT, "unable to open database file"}, true,
              "本地数据库错误: 数据库操作失败（unable to open database file）"}),
    [](const auto& info) { return std::string(info.param.label); });

// isDayKey accepts only real calendar days written as YYYY-MM-DD. It applies the leap rules (2000
// and 2024 have 29 February, 1900 and 2023 do not) and rejects days past the month's length, month
// 0 or 13, and day 0. It also rejects unpadded parts, trailing spaces, slashes, the empty string
// and a full-width digit.
class DayKeys : public ::testing::TestWithParam<std::pair<const char*, bool>> {};
TEST_P(DayKeys, AreRealCalendarDays) { EXPECT_EQ(days::isDayKey(GetParam().first), GetParam().second) << GetParam().first; }
INSTANTIATE_TEST_SUITE_P(Texts, DayKeys,
                         ::testing::Values(std::pair{"2025-01-31", true}, std::pair{"2024-02-29", true},
                                           std::pair{"2000-02-29", true}, std::pair{"1900-02-29", false},
                                           std::pair{"2023-02-29", false}, std::pair{"2025-04-31", false},
                                           std::pair{"2025-13-01", false}, std::pair{"2025-00-10", false},
                                           std::pair{"2025-01-00", false}, std::pair{"2025-1-31", false},
                                           std::pair{"2025-01-31 ", false}, std::pair{"2025/01/31", false},
                                           std::pair{"", false}, std::pair{"２025-01-31", false}));

}  // namespace
}  // namespace zembrola
