#pragma once
// The day-store commands: each reads and checks its arguments exactly (a missing or unknown key, or
// a value of the wrong kind, refuses the call before the store is touched), then makes one call of
// the store and answers its value or its failure text.
#include "core/command.h"
#include "core/day_store.h"

namespace zembrola::commands {

// The most bets one day_store_bets call hands back.
inline constexpr std::int64_t kMaxBetsPerPage = 50000;
// The longest key a kept copy may have, in characters.
inline constexpr std::size_t kMaxCopyKeyLength = 200;

CommandResult dayStoreOpen(days::DayStore& store, const ArgumentReader& args);
CommandResult dayStoreLoad(days::DayStore& store, const ArgumentReader& args);
CommandResult dayStoreBets(days::DayStore& store, const ArgumentReader& args);
CommandResult dayStoreSave(days::DayStore& store, const ArgumentReader& args);
CommandResult dayStoreRemove(days::DayStore& store, const ArgumentReader& args);
CommandResult dayStoreKeepCopy(days::DayStore& store, const ArgumentReader& args);

}  // namespace zembrola::commands
