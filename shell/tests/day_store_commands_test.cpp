// The day-store commands through the dispatcher: exact argument checks with their rejection texts,
// the answers' shapes, and a day's data coming back exactly as the page sent it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "commands/register.h"
#include "core/dispatcher.h"
#include "core/shell_services.h"
#include "fake_app.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::TempDir;

// Each test gets its own temporary folder, store, command table and service table. `dir` is
// declared before `store`, so it already exists when the store's initializer asks for
// `dir.path()`; putting `store` first would hand it a folder that is not yet built.
struct Fixture {
  TempDir dir;
  std::shared_ptr<days::DayStore> store;
  CommandTable table;
  ServiceTable services;

  // A store in a new folder, or in `folder` (a later run on the same data).
  explicit Fixture(std::optional<std::string> folder = std::nullopt)
      : store(std::make_shared<days::DayStore>(folder.value_or(dir.path().string()))) {
    // Only the day store is filled in the dependencies, so only the commands that need it can act;
    // `registerNativeCommandsWith` writes the handlers into `table` and `services`.
    NativeDeps deps;
    deps.dayStore = store;
    registerNativeCommandsWith(table, services, deps);
  }

  // Runs one command as the page would and returns its reply. A fresh recording responder per call
  // keeps replies of earlier calls out of the count. The inline runner lets the handler finish
  // before `invoke_handler` returns, so the single reply is already recorded when it is checked.
  // If nothing was recorded, an empty reply comes back so the test fails on its expectations
  // instead of crashing.
  CommandReply call(const std::string& name, CommandBody body) {
    auto responder = std::make_shared<testing::RecordingResponder>();
    InlineTaskRunner runtime;
    // Every command name used in these tests must make `invoke_handler` report true.
    EXPECT_TRUE(invoke_handler(table, runtime, testing::makeRequest(name, std::move(body), std::make_shared<testing::FakeApp>(), responder)));
    EXPECT_EQ(responder->replies.size(), 1u) << name;
    return responder->replies.empty() ? CommandReply{} : responder->replies.front();
  }
  CommandReply call(const std::string& name, const Json& args) { return call(name, CommandBody::fromJson(args)); }
  // For calls expected to succeed: the reply must be ok, and its JSON text is parsed. On failure a
  // null Json is returned, so the caller's comparison fails with a readable mismatch.
  Json value(const std::string& name, const Json& args) {
    const CommandReply reply = call(name, args);
    EXPECT_TRUE(reply.ok) << name << ": " << reply.error;
    return reply.ok ? Json::parse(reply.json) : Json();
  }
};

// Builds a `day_store_save` body with exactly the six keys the command accepts. The two fixed
// times are the ones `day_store_load` is later expected to return, and `odds` defaults to 48.
Json saveArgs(const std::string& date, Json bets, Json adjustments, Json odds = 48) {
  return {{"date", date},           {"createdAt", 1738281600000}, {"updatedAt", 1738291200000},
          {"odds", std::move(odds)}, {"bets", std::move(bets)},     {"adjustments", std::move(adjustments)}};
}

// The `{from, items}` shape that both `bets` and `adjustments` take. `from` is the position where
// `items` are written: on a day holding two bets, `tail(2, two more)` appends them and the bet
// count becomes 4, while `tail(1)` on an empty day is refused.
Json tail(std::int64_t from, Json items = Json::array()) { return {{"from", from}, {"items", std::move(items)}}; }

// ---- refusals --------------------------------------------------------------------------------------

struct Refusal {
  // Also the generated test name, so each label must be unique and use only letters, digits and
  // underscores.
  const char* label;
  const char* command;
  // The label "bytes" cannot be mistaken for JSON text, because a JSON string would carry quotes.
  std::string body;  // JSON text, or "bytes" for a byte body
  const char* key;
  std::string reason;
};

// Parameterized over the `Refusal` cases instantiated below.
class Refusals : public ::testing::TestWithParam<Refusal> {};

// Every refusal must carry the exact text of the command, the offending key and the reason, and
// must leave the store empty.
TEST_P(Refusals, NameTheKeyAndTheFaultAndWriteNothing) {
  const Refusal& c = GetParam();
  Fixture f;
  // The byte body is sent as is, with no keys at all, to check how a byte body is reported when it
  // reaches a command that takes named values.
  const CommandBody body = c.body == "bytes" ? CommandBody::fromBytes({1, 2, 3})
                                                           : CommandBody::fromJson(Json::parse(c.body));
  const CommandReply reply = f.call(c.command, body);
  EXPECT_FALSE(reply.ok);
  // Expected form: invalid args `KEY` for command `COMMAND`: REASON.
  EXPECT_EQ(reply.error,
            std::string("invalid args `") + c.key + "` for command `" + c.command + "`: " + c.reason);
  // Each case starts from a new, empty fixture, so an empty date list proves the refused call
  // stored no day.
  EXPECT_EQ(f.value("day_store_open", Json::object())["dates"], Json::array());
}

// The bad bet is always the second item, because `SAVE_WITH_BET` puts a valid bet at index 0
// first. That is why the text names item 1 and not item 0.
const std::string kBetExpected =
    "invalid value: item 1 of `items`, expected a bet with an integer `number` from 1 to 49 and an `amount` above 0";
// Relies on adjacent string literals joining, so `item` must itself be a string literal. The
// result is a full save body with a valid first bet followed by `item`.
#define SAVE_WITH_BET(item)                                                                                    \
  R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"adjustments":{"from":0,"items":[]},)" \
  R"("bets":{"from":0,"items":[{"number":1,"amount":5},)" item "]}}"

// The name generator turns each label into the case name, for example
// `Cases/Refusals.load_iso_time`.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"open_extra_key", "day_store_open", R"({"x":1})", "x", "unknown field `x`, there are no fields"},
        Refusal{"load_missing_date", "day_store_load", "{}", "date", "command day_store_load missing required key date"},
        Refusal{"load_date_number", "day_store_load", R"({"date":20250131})", "date",
                "invalid type: integer `20250131`, expected a string"},
        Refusal{"load_no_such_day", "day_store_load", R"({"date":"2025-02-30"})", "date",
                "invalid value: string \"2025-02-30\", expected a date YYYY-MM-DD"},
        Refusal{"load_iso_time", "day_store_load", R"({"date":"2025-01-31T00:00:00Z"})", "date",
                "invalid value: string \"2025-01-31T00:00:00Z\", expected a date YYYY-MM-DD"},
        Refusal{"load_extra_key", "day_store_load", R"({"date":"2025-01-31","extra":true})", "extra",
                "unknown field `extra`, expected `date`"},
        Refusal{"bets_missing_count", "day_store_bets", R"({"date":"2025-01-31","from":0})", "count",
                "command day_store_bets missing required key count"},
        Refusal{"bets_negative_from", "day_store_bets", R"({"date":"2025-01-31","from":-1,"count":5})", "from",
                "invalid value: integer `-1`, expected an integer of at least 0"},
        Refusal{"bets_fractional_from", "day_store_bets", R"({"date":"2025-01-31","from":1.5,"count":5})", "from",
                "invalid value: floating point `1.5`, expected an integer of at least 0"},
        Refusal{"bets_count_zero", "day_store_bets", R"({"date":"2025-01-31","from":0,"count":0})", "count",
                "invalid value: integer `0`, expected an integer from 1 to 50000"},
        Refusal{"bets_count_too_large", "day_store_bets", R"({"date":"2025-01-31","from":0,"count":50001})", "count",
                "invalid value: integer `50001`, expected an integer from 1 to 50000"},
        Refusal{"bets_count_text", "day_store_bets", R"({"date":"2025-01-31","from":0,"count":"10"})", "count",
                "invalid type: string \"10\", expected an integer"},
        Refusal{"bets_bytes", "day_store_bets", "bytes", "date",
                "command day_store_bets expected a value for key date but the IPC call used a bytes payload"},
        Refusal{"save_missing_adjustments", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":0,"items":[]}})",
                "adjustments", "command day_store_save missing required key adjustments"},
        Refusal{"save_time_text", "day_store_save",
                R"({"date":"2025-01-31","createdAt":"now","updatedAt":2,"odds":48,"bets":{"from":0,"items":[]},"adjustments":{"from":0,"items":[]}})",
                "createdAt", "invalid type: string \"now\", expected a number"},
        Refusal{"save_odds_zero", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":0,"bets":{"from":0,"items":[]},"adjustments":{"from":0,"items":[]}})",
                "odds", "invalid value: integer `0`, expected a number above 0"},
        Refusal{"save_odds_null", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":null,"bets":{"from":0,"items":[]},"adjustments":{"from":0,"items":[]}})",
                "odds", "invalid type: null, expected a number"},
        Refusal{"save_bets_list", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":[],"adjustments":{"from":0,"items":[]}})",
                "bets", "invalid type: sequence, expected a map with `from` and `items`"},
        Refusal{"save_bets_without_items", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":0},"adjustments":{"from":0,"items":[]}})",
                "bets", "missing field `items`"},
        Refusal{"save_bets_extra_field", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":0,"items":[],"to":1},"adjustments":{"from":0,"items":[]}})",
                "bets", "unknown field `to`, expected `from` or `items`"},
        Refusal{"save_bets_negative_from", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":-1,"items":[]},"adjustments":{"from":0,"items":[]}})",
                "bets", "invalid value: integer `-1`, expected an integer of at least 0 for `from`"},
        Refusal{"save_bets_items_map", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":0,"items":{}},"adjustments":{"from":0,"items":[]}})",
                "bets", "invalid type: map, expected a sequence for `items`"},
        Refusal{"bet_number_zero", "day_store_save", SAVE_WITH_BET(R"({"number":0,"amount":5})"), "bets", kBetExpected},
        Refusal{"bet_number_fifty", "day_store_save", SAVE_WITH_BET(R"({"number":50,"amount":5})"), "bets", kBetExpected},
        Refusal{"bet_number_fraction", "day_store_save", SAVE_WITH_BET(R"({"number":7.5,"amount":5})"), "bets", kBetExpected},
        Refusal{"bet_number_text", "day_store_save", SAVE_WITH_BET(R"({"number":"7","amount":5})"), "bets", kBetExpected},
        Refusal{"bet_amount_zero", "day_store_save", SAVE_WITH_BET(R"({"number":7,"amount":0})"), "bets", kBetExpected},
        Refusal{"bet_amount_negative", "day_store_save", SAVE_WITH_BET(R"({"number":7,"amount":-5})"), "bets", kBetExpected},
        Refusal{"bet_amount_text", "day_store_save", SAVE_WITH_BET(R"({"number":7,"amount":"5"})"), "bets", kBetExpected},
        Refusal{"bet_without_amount", "day_store_save", SAVE_WITH_BET(R"({"number":7})"), "bets", kBetExpected},
        Refusal{"bet_not_an_object", "day_store_save", SAVE_WITH_BET(R"("7:5")"), "bets", kBetExpected},
        Refusal{"adjustment_with_a_bet_amount", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"bets":{"from":0,"items":[]},"adjustments":{"from":0,"items":[{"number":3,"amount":5}]}})",
                "adjustments",
                "invalid value: item 0 of `items`, expected an adjustment with an integer `number` from 1 to 49 and a "
                "numeric `adjustmentAmount`"},
        Refusal{"save_extra_key", "day_store_save",
                R"({"date":"2025-01-31","createdAt":1,"updatedAt":2,"odds":48,"totalAmount":0,"bets":{"from":0,"items":[]},"adjustments":{"from":0,"items":[]}})",
                "totalAmount",
                "unknown field `totalAmount`, expected one of `date`, `createdAt`, `updatedAt`, `odds`, `bets`, "
                "`adjustments`"},
        Refusal{"remove_one_date", "day_store_remove", R"({"dates":"2025-01-31"})", "dates",
                "invalid type: string \"2025-01-31\", expected a sequence of dates YYYY-MM-DD"},
        Refusal{"remove_bad_date", "day_store_remove", R"({"dates":["2025-01-31","bad"]})", "dates",
                "invalid value: string \"bad\", expected a date YYYY-MM-DD"},
        Refusal{"remove_number", "day_store_remove", R"({"dates":[5]})", "dates",
                "invalid value: integer `5`, expected a date YYYY-MM-DD"},
        Refusal{"copy_empty_key", "day_store_keep_copy", R"({"key":"","text":"x"})", "key",
                "invalid length 0, expected a key of 1 to 200 characters"},
        Refusal{"copy_long_key", "day_store_keep_copy",
                R"({"key":")" + std::string(201, 'k') + R"(","text":"x"})", "key",
                "invalid length 201, expected a key of 1 to 200 characters"},
        Refusal{"copy_missing_text", "day_store_keep_copy", R"({"key":"k"})", "text",
                "command day_store_keep_copy missing required key text"},
        Refusal{"copy_text_number", "day_store_keep_copy", R"({"key":"k","text":5})", "text",
                "invalid type: integer `5`, expected a string"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- bounds -----------------------------------------------------------------------------------------

// A bet whose compact text is exactly `bytes` long.
Json betOfSize(std::size_t bytes) {
  // The item is built with an empty `id`, and its compact dump length is measured. `id` is then
  // padded with ASCII 'i' until the dump is exactly `bytes` long. The dump with an empty id is 32
  // bytes, so `betOfSize(4096)` gets an id of 4064 characters. `bytes` must be at least that base
  // length, or the unsigned subtraction wraps.
  Json item = {{"id", ""}, {"number", 7}, {"amount", 20}};
  item["id"] = std::string(bytes - item.dump().size(), 'i');
  return item;
}

// `count` distinct dates from 1 January of `year` on (the first 28 days of each month).
std::vector<std::string> datesFrom(int year, int count) {
  // Using only days 1 to 28 makes every generated date valid in any month, and gives 12 × 28 = 336
  // dates per year.
  std::vector<std::string> out;
  // Sixteen bytes hold "YYYY-MM-DD" and its terminator for any four-digit year.
  char text[16];
  for (int i = 0; i < count; ++i) {
    // Example: i = 340 gives year + 340/336 = year + 1, month 340/28 % 12 + 1 = 1, and day 340 %
    // 28 + 1 = 5, so (year+1)-01-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year + i / 336, i / 28 % 12 + 1, i % 28 + 1);
    out.push_back(text);
  }
  return out;
}

// One call checked against the store's size and key limits, either accepted or refused with an
// exact text.
struct Bound {
  const char* label;
  const char* command;
  // A function rather than a value, so the multi-megabyte bodies are built only when their case
  // runs.
  std::function<Json()> args;
  std::string failure;  // empty: taken
};
class Bounds : public ::testing::TestWithParam<Bound> {};

// A good bet is saved on 2000-01-01 first. An accepted call then needs nothing more. A refused one
// must leave that bet and that single date as they were.
TEST_P(Bounds, RefuseTheCallWithTheirTextAndWriteNothing) {
  Fixture f;
  const Json good = Json::parse(R"([{"id":"1","number":7,"amount":20}])");
  // Several cases target this same day: appending with `tail(1)` must succeed after this one bet,
  // and the refused `tail(0)` write would have replaced it.
  ASSERT_EQ(f.value("day_store_save", saveArgs("2000-01-01", tail(0, good), tail(0)))["betCount"], 1);
  const CommandReply reply = f.call(GetParam().command, GetParam().args());
  if (GetParam().failure.empty()) {
    EXPECT_TRUE(reply.ok) << reply.error;
    return;
  }
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, GetParam().failure);
  // This is also the check for the refused 10001-date removal: `datesFrom(1999, 10001)` includes
  // 2000-01-01 (i = 336), so a partial delete would show up here.
  EXPECT_EQ(f.value("day_store_bets", {{"date", "2000-01-01"}, {"from", 0}, {"count", 10}}), good);
  EXPECT_EQ(f.value("day_store_open", Json::object())["dates"], Json::array({"2000-01-01"}));
}

// Expected message when a bet or adjustment record holds a key outside the set the page writes.
const std::string kUnknownKey = "本地数据库错误: 投注或调整记录中有页面不写的键";
// Expected message when a single bet or adjustment record is larger than 4 KiB.
const std::string kTooLarge = "本地数据库错误: 一条投注或调整记录超过 4 KiB";

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounds,
    ::testing::Values(
        Bound{"bet_with_every_key_of_the_page", "day_store_save",
              [] {
                // Every key a page-written bet and adjustment may carry, all accepted. `tail(1)`
                // appends after the fixture's single bet.
                return saveArgs("2000-01-01", tail(1, Json::parse(R"([{"amount":5,"id":"b","number":1,"odds":48,)"
                                                                  R"("timestamp":1,"type":"single","zodiac":"鼠"}])")),
                                tail(0, Json::parse(R"([{"adjustmentAmount":-5,"id":"a","number":1,"timestamp":1}])")));
              },
              ""},
        Bound{"bet_with_a_key_the_page_never_writes", "day_store_save",
              [] { return saveArgs("2000-01-01", tail(1, Json::parse(R"([{"amount":5,"number":1,"note":"x"}])")), tail(0)); },
              kUnknownKey},
        Bound{"adjustment_with_a_key_the_page_never_writes", "day_store_save",
              [] {
                // `amount` belongs to bets; on an adjustment it counts as an unknown key, just
                // like an invented one.
                return saveArgs("2000-01-01", tail(0),
                                tail(0, Json::parse(R"([{"adjustmentAmount":5,"number":1,"amount":3}])")));
              },
              kUnknownKey},
        Bound{"bet_of_4_KiB", "day_store_save", [] { return saveArgs("2000-01-01", tail(1, {betOfSize(4096)}), tail(0)); }, ""},
        Bound{"bet_past_4_KiB", "day_store_save", [] { return saveArgs("2000-01-01", tail(0, {betOfSize(4097)}), tail(0)); },
              kTooLarge},
        Bound{"copy_of_10_MiB", "day_store_keep_copy",
              [] { return Json{{"key", "k"}, {"text", std::string(10 << 20, 'c')}}; }, ""},
        Bound{"copy_of_10_MiB_of_characters_past_10_MiB_of_bytes", "day_store_keep_copy",
              [] {
                // Each "é" is two bytes in UTF-8, so this text is exactly 10 << 20 bytes in half
                // as many characters. It is accepted, while the case below, one byte more, is
                // refused, so the 10 MiB limit is counted in bytes.
                std::string text;
                for (int i = 0; i < (10 << 20) / 2; ++i) text += "é";
                return Json{{"key", "k"}, {"text", text}};
              },
              ""},
        Bound{"copy_past_10_MiB", "day_store_keep_copy",
              [] { return Json{{"key", "k"}, {"text", std::string((10 << 20) + 1, 'c')}}; },
              "本地数据库错误: 副本超过 10 MiB"},
        Bound{"remove_of_10000_dates", "day_store_remove", [] { return Json{{"dates", datesFrom(3000, 10000)}}; }, ""},
        Bound{"remove_of_10001_dates", "day_store_remove", [] { return Json{{"dates", datesFrom(1999, 10001)}}; },
              "本地数据库错误: 一次删除的日期超过 10000 个"}),
    [](const auto& info) { return std::string(info.param.label); });

// Removal limits count distinct dates. Here 10199 entries hold 10000 distinct ones, and the
// removal must delete whole days, both their bets and adjustments.
TEST(DayStoreCommands, ARemoveTakesEachDateOnceAndManyAtATime) {
  Fixture f;
  const Json good = Json::parse(R"([{"id":"1","number":7,"amount":20}])");
  for (const char* date : {"2000-01-01", "2001-01-01", "2002-01-01"})
    ASSERT_EQ(f.value("day_store_save", saveArgs(date, tail(0, good), tail(0, Json::parse(R"([{"adjustmentAmount":5,"number":1}])"))))["betCount"], 1);
  // 9,999 dates from 2002 on, and one date 200 times more: repeated dates count once, so this is
  // within the bound.
  std::vector<std::string> dates = datesFrom(2002, 9999);
  // With `datesFrom(2002, 9999)` starting at 2002-01-01, the removal covers 2000-01-01 and
  // 2002-01-01 but not 2001-01-01.
  for (int i = 0; i < 200; ++i) dates.push_back("2000-01-01");
  // A removal answers null rather than a count.
  EXPECT_EQ(f.value("day_store_remove", {{"dates", dates}}), Json(nullptr));
  EXPECT_EQ(f.value("day_store_open", Json::object())["dates"], Json::array({"2001-01-01"}));
  for (const char* date : {"2000-01-01", "2002-01-01"}) {
    EXPECT_EQ(f.value("day_store_load", {{"date", date}}), Json(nullptr)) << date;
    EXPECT_EQ(f.value("day_store_bets", {{"date", date}, {"from", 0}, {"count", 10}}), Json::array()) << date;
  }
  // The surviving day still has its one adjustment, so removing other dates left its records
  // untouched.
  EXPECT_EQ(f.value("day_store_load", {{"date", "2001-01-01"}})["adjustmentRecords"].size(), 1u);
}

// ---- answers ---------------------------------------------------------------------------------------

TEST(DayStoreCommands, AnswerTheirValuesInTheAgreedShapes) {
  // Pins the JSON each command answers with, starting from an empty store.
  Fixture f;
  // A fresh store lists no dates, and both of its moved-aside fields are present as null.
  EXPECT_EQ(f.value("day_store_open", Json::object()), Json::parse(R"({"dates":[],"logMovedAside":null,"movedAside":null})"));
  // A day never saved loads as null, not as an error.
  EXPECT_EQ(f.value("day_store_load", {{"date", "2025-01-31"}}), Json(nullptr));
  // The largest allowed page size, 50000, is accepted, and a missing day yields an empty list.
  EXPECT_EQ(f.value("day_store_bets", {{"date", "2025-01-31"}, {"from", 0}, {"count", 50000}}), Json::array());

  const Json bets = Json::parse(R"([{"id":"1","number":7,"amount":20,"odds":48,"type":"single","timestamp":1}])");
  const Json adjustments = Json::parse(R"([{"id":"a","number":7,"adjustmentAmount":-20,"timestamp":2}])");
  // A save answers the day's running counts. `odds` is given as 47.5 to show that a fractional
  // value is stored as sent.
  EXPECT_EQ(f.value("day_store_save", saveArgs("2025-01-31", tail(0, bets), tail(0, adjustments), 47.5)),
            Json::parse(R"({"betCount":1,"adjustmentCount":1})"));
  // A loaded day carries the bet count but not the bets themselves, which come from
  // `day_store_bets`. Adjustments are included whole.
  EXPECT_EQ(f.value("day_store_load", {{"date", "2025-01-31"}}),
            Json::parse(R"({"date":"2025-01-31","createdAt":1738281600000,"updatedAt":1738291200000,"odds":47.5,)"
                        R"("betCount":1,"adjustmentRecords":[{"id":"a","number":7,"adjustmentAmount":-20,"timestamp":2}]})"));
  EXPECT_EQ(f.value("day_store_open", Json::object())["dates"], Json::array({"2025-01-31"}));

  // A 200-character key, the upper bound, with empty text is accepted.
  EXPECT_EQ(f.value("day_store_keep_copy", {{"key", std::string(200, 'k')}, {"text", ""}}), Json(nullptr));
  // Removing a date never saved (2025-01-30) is not an error.
  EXPECT_EQ(f.value("day_store_remove", {{"dates", {"2025-01-31", "2025-01-30"}}}), Json(nullptr));
  EXPECT_EQ(f.value("day_store_load", {{"date", "2025-01-31"}}), Json(nullptr));
}

// Nothing is stored for this day, so the only accepted write position is 0. Writing at 1 would
// leave a gap, and the refusal names that cause.
TEST(DayStoreCommands, AWriteBeyondTheStoredBetsIsRefusedWithItsCause) {
  Fixture f;
  const CommandReply reply = f.call("day_store_save", saveArgs("2025-01-31", tail(1), tail(0)));
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "本地数据库错误: 写入位置与已存数据不符");
}

// The store is built before this folder is created and does not fail then, so each command must
// hit the error itself. All three report the same cause, with the full path in it.
TEST(DayStoreCommands, AStoreThatCannotOpenFailsEveryCommandWithItsCause) {
  Fixture f;
  std::filesystem::create_directory(f.dir.file("days.sqlite3"));  // a folder where the file should be
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"day_store_open", Json::object()},
           {"day_store_load", {{"date", "2025-01-31"}}},
           {"day_store_save", saveArgs("2025-01-31", tail(0), tail(0))}}) {
    const CommandReply reply = f.call(name, args);
    EXPECT_FALSE(reply.ok) << name;
    EXPECT_EQ(reply.error, "本地数据库错误: " + f.dir.file("days.sqlite3") + " 不是普通文件，而是文件夹，请把它移走") << name;
  }
}

// Damaged rows are written directly with SQLite under the store. Reads must then answer null in
// their place rather than fail the whole call or drop them.
TEST(DayStoreCommands, RowsThatCannotBeReadAnswerNullInTheirPlace) {
  Fixture f;
  const Json good = Json::parse(R"([{"id":"1","number":7,"amount":20},{"id":"2","number":8,"amount":30}])");
  const Json adjustment = Json::parse(R"([{"id":"a","number":7,"adjustmentAmount":-5}])");
  ASSERT_EQ(f.value("day_store_save", saveArgs("2025-01-31", tail(0, good), tail(0, adjustment)))["betCount"], 2);
  sqlite3* db = nullptr;
  // Opens the same database file through `path()`, alongside the store's own connection.
  ASSERT_EQ(sqlite3_open(f.store->path().c_str(), &db), SQLITE_OK);
  for (const char* damage : {
           "INSERT INTO bets VALUES ('2025-01-31', 2, 7, 20, '{\"id\":\"3\",\"numb')",
           "INSERT INTO adjustments VALUES ('2025-01-31', 1, 7, 20, x'7b22ff')",
           "UPDATE days SET updated_at = 'soon'",
       })
    ASSERT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK) << damage;
  // Closed before the store reads again, so the direct connection has finished its writes.
  sqlite3_close(db);

  Json expected = good;
  // The unreadable third bet row appears as null at its position, after the two good bets.
  expected.push_back(nullptr);
  EXPECT_EQ(f.value("day_store_bets", {{"date", "2025-01-31"}, {"from", 0}, {"count", 5}}), expected);
  const Json day = f.value("day_store_load", {{"date", "2025-01-31"}});
  // The damaged row still counts, so `betCount` is 3 even though only two bets can be read.
  EXPECT_EQ(day["betCount"], 3);
  EXPECT_EQ(day["adjustmentRecords"], Json::parse(R"([{"id":"a","number":7,"adjustmentAmount":-5},null])"));
  // Only `updated_at` was changed, yet all three header values answer null together.
  for (const char* key : {"createdAt", "updatedAt", "odds"}) EXPECT_TRUE(day[key].is_null()) << key;
}

// Values that are easy to alter on the way must come back unchanged: quotes, a backslash, an emoji
// and CJK text in ids, amounts like 0.1, 1e-7 and 3.0000000000000004, a fractional timestamp, and
// a bet whose `zodiac` is empty next to bets where it is absent.
TEST(DayStoreCommands, TheDayComesBackExactlyAsItWasSent) {
  Fixture f;
  const Json bets = Json::parse(R"([
    {"id":"b-1","number":1,"amount":0.1,"odds":48.5,"type":"single","timestamp":1738291200000},
    {"id":"b\"2\"","number":12,"amount":123456.789,"odds":47,"type":"zodiac","zodiac":"龙","timestamp":1738291200001},
    {"id":"引号\\反斜杠 😀","number":49,"amount":1e-7,"odds":48,"type":"single","timestamp":1738291200002.5},
    {"id":"4","number":25,"amount":3.0000000000000004,"odds":48,"type":"single","zodiac":"","timestamp":0}
  ])");
  const Json adjustments = Json::parse(R"([
    {"id":"a1","number":12,"adjustmentAmount":-0.30000000000000004,"timestamp":1738291200003},
    {"id":"a2","number":12,"adjustmentAmount":0,"timestamp":1738291200004}
  ])");
  // The first save writes bets 0 and 1 and both adjustments.
  ASSERT_EQ(f.value("day_store_save", saveArgs("2025-01-31", tail(0, Json::array({bets[0], bets[1]})), tail(0, adjustments))),
            Json::parse(R"({"betCount":2,"adjustmentCount":2})"));
  // The second save appends bets 2 and 3 at position 2. `tail(2)` with no items leaves the two
  // adjustments as they are, so the counts become 4 and 2.
  ASSERT_EQ(f.value("day_store_save", saveArgs("2025-01-31", tail(2, Json::array({bets[2], bets[3]})), tail(2))),
            Json::parse(R"({"betCount":4,"adjustmentCount":2})"));

  // A later run on the same folder reads the same values, whichever page the bets come in.
  f.store->close();
  // Passing the old folder makes the new fixture open the same data. Its own temporary folder goes
  // unused.
  Fixture later(f.dir.path().string());
  EXPECT_EQ(later.value("day_store_bets", {{"date", "2025-01-31"}, {"from", 0}, {"count", 4}}), bets);
  // A page starting at 1 with count 2 returns bets 1 and 2, so positions keep the order in which
  // they were sent.
  EXPECT_EQ(later.value("day_store_bets", {{"date", "2025-01-31"}, {"from", 1}, {"count", 2}}),
            Json::array({bets[1], bets[2]}));
  EXPECT_EQ(later.value("day_store_load", {{"date", "2025-01-31"}})["adjustmentRecords"], adjustments);
  const Json exact = later.value("day_store_bets", {{"date", "2025-01-31"}, {"from", 0}, {"count", 4}});
  // Exact double comparisons: 0.1 must not drift, and 3.0000000000000004 must not round to 3.
  EXPECT_EQ(exact[0]["amount"].get<double>(), 0.1);
  EXPECT_EQ(exact[3]["amount"].get<double>(), 3.0000000000000004);
  EXPECT_EQ(exact[2]["timestamp"].get<double>(), 1738291200002.5);
  // A key absent when sent stays absent, instead of coming back as null or empty.
  EXPECT_FALSE(exact[0].contains("zodiac"));
}

}  // namespace
}  // namespace zembrola
