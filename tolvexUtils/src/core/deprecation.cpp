/*
 * Turns the deprecated entries that a parse found present into messages, walking the model by id
 * and asking the result store what was given and how it was written.
 */
#include "deprecation.h"

namespace tolvex {

namespace {

// Prefers the spelling kept by the parse. Otherwise, a pair with aliases -c, --color, --no-color
// gives index 3 - 1 = 2 when last negated, else 3 - 2 = 1.
std::string givenName(const Model &model, const ResultStore &store, EntryId id) {
  std::string_view typed = store.typedName(id, 1);
  if (!typed.empty()) return std::string(typed);
  const DeclaredEntry &entry = model.entry(id);
  // A pair's two forms are its last two aliases.
  if (model.specification().entry(id).negatable && entry.aliases.size() >= 2)
    return entry.aliases[entry.aliases.size() - (store.lastNegated(id) ? 1 : 2)];
  return entry.queryName();
}

}  // namespace

std::vector<std::string> deprecationWarnings(const Model &model, const ResultStore &store) {
  std::vector<std::string> warnings;
  for (EntryId id = 0; id < model.entryCount(); ++id) {
    const std::optional<std::string> &reason = model.entry(id).deprecated;
    if (!reason || !store.present(id)) continue;
    std::string line = std::string(model.kind(id)) + " '" + givenName(model, store, id) +
                       "' is deprecated";
    if (!reason->empty()) line += ": " + *reason;
    warnings.push_back(std::move(line));
  }
  return warnings;
}

}  // namespace tolvex
