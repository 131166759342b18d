/*
 * Implements the day-store commands on top of days::DayStore. Each command reads and checks its
 * arguments through the ArgumentReader, then calls onlyKeys, then makes one store call and turns
 * its outcome into a CommandResult. Save builds a DaySave from a date, three header numbers and
 * two item tails, and checks each item against the contract's key list and byte limit. A bound
 * refusal is returned only after every argument has been read. Answers keep whole numbers whole,
 * and they splice the store's JSON texts in unchanged, with null for a row the store could not
 * read.
 */
#include "commands/day_store.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/contract.h"

namespace zembrola::commands {
namespace {

// Upper bound for `from` in dayStoreBets, so any start position of 0 or more is accepted.
constexpr std::int64_t kAnyCount = std::numeric_limits<std::int64_t>::max();

// What an item list holds: the bets of a day or its adjustments.
struct ItemKind {
  // Key of the item's amount member: "amount" for bets, "adjustmentAmount" for adjustments.
  const char* amountKey;
  // When true, an amount of zero or less makes the item unreadable; adjustments may be zero or
  // negative.
  bool amountAboveZero;
  // Tail of the rejection text for an item that readItem cannot read.
  const char* expected;
  const char* keysLimit;  // the contract's list of the keys such an item may have
};

// Bets need a positive `amount`; adjustments take any numeric `adjustmentAmount`.
constexpr ItemKind kBet{"amount", true, "a bet with an integer `number` from 1 to 49 and an `amount` above 0",
                        "betKeys"};
constexpr ItemKind kAdjustment{"adjustmentAmount", false,
                               "an adjustment with an integer `number` from 1 to 49 and a numeric `adjustmentAmount`",
                               "adjustmentKeys"};

// Reads one numeric limit from the contract's day-store limits; at() throws when the key is
// absent.
std::size_t limit(const char* key) { return contractDayStoreLimits().at(key).get<std::size_t>(); }

// The contract's refusal of an item past what the store takes, or nothing.
const char* boundRefusal(const Json& item, const days::StoredItem& stored, const ItemKind& kind) {
  // Static, so the limit is read from the contract once, on the first call, and kept for the
  // process.
  static const std::size_t itemBytes = limit("itemBytes");
  const Json& keys = contractDayStoreLimits().at(kind.keysLimit);
  for (const auto& [name, value] : item.items()) {
    // Every member name must appear in the contract's list for this kind; the key check runs
    // before the size check, so an item with an unknown key reports itemKeyUnknown even when it is
    // also too large.
    if (std::find(keys.begin(), keys.end(), name) == keys.end()) return "itemKeyUnknown";
  }
  // The size measured is the byte length of the compact text that will be stored. For example, a
  // 300-byte text against an itemBytes of 256 gives itemTooLarge.
  return stored.json.size() > itemBytes ? "itemTooLarge" : nullptr;
}

std::string readDate(const ArgumentReader& args, std::string_view key) {
  std::string date = args.text(key);
  if (!days::isDayKey(date)) args.reject(key, "invalid value: " + describeJson(date) + ", expected a date YYYY-MM-DD");
  return date;
}

// The member's number as sent: a whole number stays whole.
days::Number readNumber(const ArgumentReader& args, std::string_view key) {
  (void)args.number(key);
  // The result of number() is dropped; the raw value is read again so its integer or double kind
  // can be kept.
  const Json value = args.value(key);
  // For example, 1700000000000 stays an integer and 1.5 becomes a double.
  if (auto whole = wholeNumber(value)) return *whole;
  return value.get<double>();
}

double valueOf(const days::Number& n) {
  // Turns either alternative into a double, for comparisons such as the odds check.
  return std::visit([](auto v) { return static_cast<double>(v); }, n);
}

Json toJson(const days::Number& n) {
  // Builds the JSON from the alternative held, so an integer is answered as an integer and not as
  // 5.0.
  return std::visit([](auto v) { return Json(v); }, n);
}

// No indentation, and invalid UTF-8 is replaced by U+FFFD instead of throwing; this text is what
// gets stored and what the byte limit measures.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<days::StoredItem> readItem(const Json& item, const ItemKind& kind) {
  if (!item.is_object()) return std::nullopt;
  const auto number = item.find("number");
  const auto amount = item.find(kind.amountKey);
  // Gives nothing for a non-object, a missing number or amount, or an amount that is not numeric.
  if (number == item.end() || amount == item.end() || !amount->is_number()) return std::nullopt;
  const auto n = wholeNumber(*number);
  // The number must be whole and from 1 to 49, so 0, 50 and 2.5 are all unreadable.
  if (!n || *n < 1 || *n > 49) return std::nullopt;
  const double a = amount->get<double>();
  // Written as !(a > 0) so any value that is not strictly positive fails, including 0.
  if (kind.amountAboveZero && !(a > 0)) return std::nullopt;
  // The stored text is the whole item, extra keys included; boundRefusal then checks those keys.
  return days::StoredItem{*n, a, compact(item)};
}

// `{"from": n, "items": [...]}`: the stored items from position n on are replaced by these. The first
// item past the store's bounds sets `refusal`, which refuses the call once its arguments are read.
days::ItemTail readTail(const ArgumentReader& args, std::string_view key, const ItemKind& kind, const char*& refusal) {
  // Checks run in a fixed order: the shape, unknown fields, missing fields, `from`, then the
  // `items` type, then each item by index.
  const Json value = args.value(key);
  if (!value.is_object())
    args.reject(key, "invalid type: " + describeJson(value) + ", expected a map with `from` and `items`");
  for (const auto& [name, member] : value.items()) {
    if (name != "from" && name != "items") args.reject(key, unknownFieldReason(name, {"from", "items"}));
  }
  for (const char* field : {"from", "items"}) {
    if (!value.contains(field)) args.reject(key, std::string("missing field `") + field + "`");
  }
  days::ItemTail tail;
  const auto from = wholeNumber(value["from"]);
  if (!from || *from < 0)
    args.reject(key, "invalid value: " + describeJson(value["from"]) + ", expected an integer of at least 0 for `from`");
  tail.from = *from;
  const Json& items = value["items"];
  if (!items.is_array()) args.reject(key, "invalid type: " + describeJson(items) + ", expected a sequence for `items`");
  tail.items.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    auto item = readItem(items[i], kind);
    if (!item) args.reject(key, "invalid value: item " + std::to_string(i) + " of `items`, expected " + kind.expected);
    // Only the first refusal is kept. Because the same `refusal` is passed to both tails, a bet's
    // refusal is not overwritten by an adjustment's.
    if (!refusal) refusal = boundRefusal(items[i], *item, kind);
    tail.items.push_back(std::move(*item));
  }
  return tail;
}

// The stored texts as one list; a row that cannot be read is null in its place.
Json parsedList(const std::vector<days::StoredText>& texts) {
  Json list = Json::array();
  // A present text is parsed; an absent one becomes null in the same position, so positions line
  // up with the stored rows.
  for (const days::StoredText& text : texts) list.push_back(text ? Json::parse(*text) : Json(nullptr));
  return list;
}

// Characters as the page counts them for a key (code points; every key the page makes is ASCII).
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "ab" counts
  // 2, and a two-character CJK text of 6 bytes counts 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

CommandResult dayStoreOpen(days::DayStore& store, const ArgumentReader& args) {
  // The empty list means open takes no arguments at all.
  args.onlyKeys({});
  auto opened = store.open();
  if (!opened) return CommandResult::failure(opened.error());
  Json value = Json::object();
  value["dates"] = opened->dates;
  // An absent moved-aside value is answered as null, not as a missing key.
  value["movedAside"] = opened->movedAside ? Json(*opened->movedAside) : Json(nullptr);
  value["logMovedAside"] = opened->logMovedAside ? Json(*opened->logMovedAside) : Json(nullptr);
  return CommandResult::success(std::move(value));
}

CommandResult dayStoreLoad(days::DayStore& store, const ArgumentReader& args) {
  const std::string date = readDate(args, "date");
  args.onlyKeys({"date"});
  auto loaded = store.load(date);
  if (!loaded) return CommandResult::failure(loaded.error());
  // The outer outcome carries a store failure; an empty inner value means the day is not stored,
  // which is answered as success with null.
  if (!*loaded) return CommandResult::success(nullptr);
  const days::StoredDay& day = **loaded;
  Json value = Json::object();
  value["date"] = date;
  // A day row that cannot be read answers null for each of its values.
  value["createdAt"] = day.header ? toJson(day.header->createdAt) : Json(nullptr);
  value["updatedAt"] = day.header ? toJson(day.header->updatedAt) : Json(nullptr);
  value["odds"] = day.header ? toJson(day.header->odds) : Json(nullptr);
  value["betCount"] = day.betCount;
  value["adjustmentRecords"] = parsedList(day.adjustments);
  return CommandResult::success(std::move(value));
}

CommandResult dayStoreBets(days::DayStore& store, const ArgumentReader& args) {
  const std::string date = readDate(args, "date");
  const std::int64_t from = args.integer("from", 0, kAnyCount);
  // A page has from 1 to kMaxBetsPerPage rows, so a count of 0 is rejected.
  const std::int64_t count = args.integer("count", 1, kMaxBetsPerPage);
  args.onlyKeys({"date", "from", "count"});
  auto page = store.bets(date, from, count);
  if (!page) return CommandResult::failure(page.error());
  // The stored texts, which the store has checked to be JSON objects, are joined into the answer
  // as they are (much cheaper than reading them); a row that cannot be read is null in its place.
  std::string list = "[";
  for (const days::StoredText& text : *page) {
    // The list starts as "[" (size 1), so a comma goes before each row but the first. For example,
    // two rows give "[a,b]" and one unreadable row gives "[null]".
    if (list.size() > 1) list += ',';
    list += text ? *text : "null";
  }
  return CommandResult::successText(list + "]");
}

CommandResult dayStoreSave(days::DayStore& store, const ArgumentReader& args) {
  days::DaySave day;
  day.date = readDate(args, "date");
  day.header.createdAt = readNumber(args, "createdAt");
  day.header.updatedAt = readNumber(args, "updatedAt");
  day.header.odds = readNumber(args, "odds");
  // The odds are compared as a double, so 0, -2 and 0.0 are all rejected.
  if (!(valueOf(day.header.odds) > 0))
    args.reject("odds", "invalid value: " + describeJson(args.value("odds")) + ", expected a number above 0");
  // Bound refusals are collected while reading and returned only after onlyKeys passes, so a
  // malformed or unknown argument is reported first.
  const char* refusal = nullptr;
  day.bets = readTail(args, "bets", kBet, refusal);
  day.adjustments = readTail(args, "adjustments", kAdjustment, refusal);
  args.onlyKeys({"date", "createdAt", "updatedAt", "odds", "bets", "adjustments"});
  if (refusal) return CommandResult::failure(contractDayStoreFailure(refusal));
  auto saved = store.save(day);
  if (!saved) return CommandResult::failure(saved.error());
  return CommandResult::success(Json{{"betCount", saved->bets}, {"adjustmentCount", saved->adjustments}});
}

CommandResult dayStoreRemove(days::DayStore& store, const ArgumentReader& args) {
  const Json dates = args.value("dates");
  if (!dates.is_array())
    args.reject("dates", "invalid type: " + describeJson(dates) + ", expected a sequence of dates YYYY-MM-DD");
  // The set removes repeats and sorts, so the same date sent three times counts once against the
  // limit, and the store gets the dates in ascending order.
  std::set<std::string> distinct;
  for (const Json& date : dates) {
    if (!date.is_string() || !days::isDayKey(date.get<std::string>()))
      args.reject("dates", "invalid value: " + describeJson(date) + ", expected a date YYYY-MM-DD");
    distinct.insert(date.get<std::string>());
  }
  args.onlyKeys({"dates"});
  static const std::size_t removeDates = limit("removeDates");
  // An empty array passes the limit and reaches the store as an empty list.
  if (distinct.size() > removeDates) return CommandResult::failure(contractDayStoreFailure("tooManyDates"));
  if (auto removed = store.remove({distinct.begin(), distinct.end()}); !removed)
    return CommandResult::failure(removed.error());
  return CommandResult::success(nullptr);
}

CommandResult dayStoreKeepCopy(days::DayStore& store, const ArgumentReader& args) {
  const std::string key = args.text("key");
  // The key length is counted in characters, not bytes; an empty key or one longer than
  // kMaxCopyKeyLength is rejected.
  const std::size_t length = characters(key);
  if (length < 1 || length > kMaxCopyKeyLength)
    args.reject("key", "invalid length " + std::to_string(length) + ", expected a key of 1 to " +
                           std::to_string(kMaxCopyKeyLength) + " characters");
  const std::string text = args.text("text");
  args.onlyKeys({"key", "text"});
  static const std::size_t copyCharacters = limit("copyCharacters");
  // The text limit is also counted in characters, so multi-byte text is not measured by its byte
  // size.
  if (characters(text) > copyCharacters) return CommandResult::failure(contractDayStoreFailure("copyTooLarge"));
  if (auto kept = store.keepCopy(key, text); !kept) return CommandResult::failure(kept.error());
  return CommandResult::success(nullptr);
}

}  // namespace zembrola::commands
