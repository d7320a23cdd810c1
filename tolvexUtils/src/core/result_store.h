// The parsed command line: a private copy of the arguments, and for each
// declared entry whether it occurred and its values in command-line order.
#ifndef TOLVEXUTILS_RESULT_STORE_H
#define TOLVEXUTILS_RESULT_STORE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "name_index.h"

namespace tolvex {

class ResultStore {
 public:
  // Copies the arguments (none when argc <= 0; argv is then not read) and
  // forgets every entry's presence and values.
  void reset(int argc, const char *const *argv, std::size_t entryCount);

  std::size_t argumentCount() const noexcept { return arguments_.size(); }
  // NUL-terminated in memory, like the argument it copies.
  std::string_view argument(std::size_t at) const noexcept { return arguments_[at]; }

  // One more occurrence; for a pair, `negated` tells which form it was.
  void markPresent(EntryId entry, bool negated = false) noexcept {
    ++occurrences_[entry];
    negated_[entry] = negated;
  }
  // Keeps the name an occurrence was given by, as typed ("-i" of
  // "-vi"), for the values it takes; the result goes to addValue().
  std::uint32_t noteTypedName(std::string_view typed);
  static constexpr std::uint32_t kUntyped = UINT32_MAX;

  // The name `entry` was given by this time (as noteTypedName() kept it);
  // givenAs() answers the last.
  void noteGivenAs(EntryId entry, std::uint32_t typed) { givenAs_[entry] = typed; }

  // `value` must point into one of the copied arguments; `typed` names the
  // occurrence it belongs to (kUntyped for an operand).
  void addValue(EntryId entry, const char *value, std::uint32_t typed = kUntyped);

  // Groups the values by entry. Queries need it; nothing may be added after.
  void seal();

  bool present(EntryId entry) const noexcept { return occurrences_[entry] != 0; }
  // Options: how often they were given; operands: how many values they took.
  std::size_t occurrences(EntryId entry) const noexcept { return occurrences_[entry]; }
  // Whether the last occurrence of a pair was its "--no-" form.
  bool lastNegated(EntryId entry) const noexcept { return negated_[entry] != 0; }
  std::size_t valueCount(EntryId entry) const noexcept {
    return entry + 1 < firstValue_.size() ? firstValue_[entry + 1] - firstValue_[entry] : 0;
  }
  // 1-based; null when the entry has no value at `position`.
  const char *value(EntryId entry, int position) const noexcept;
  // The name the value at `position` was given by, as typed; empty for an
  // operand's value or no value.
  std::string_view typedName(EntryId entry, int position) const noexcept;
  // The name an option was last given by, as typed ("--no-color", "-q");
  // empty for an operand or an entry not given.
  std::string_view givenAs(EntryId entry) const noexcept {
    std::uint32_t typed = givenAs_[entry];
    return typed == kUntyped ? std::string_view() : std::string_view(typedNames_[typed]);
  }

 private:
  void copyArguments(int argc, const char *const *argv);

  std::vector<char> text_;  // every argument, each followed by a NUL
  std::vector<std::string_view> arguments_;
  std::vector<std::size_t> occurrences_;
  std::vector<unsigned char> negated_;
  // Values as they arrive, before seal() groups them into values_, where
  // entry e owns values_[firstValue_[e] .. firstValue_[e + 1]).
  std::vector<std::pair<EntryId, const char *>> arrivals_;
  std::vector<std::uint32_t> arrivalTyped_;  // beside arrivals_
  std::vector<std::size_t> firstValue_;
  std::vector<const char *> values_;
  std::vector<std::uint32_t> valueTyped_;  // beside values_
  std::vector<std::string> typedNames_;
  std::vector<std::uint32_t> givenAs_;  // per entry, into typedNames_
};

}  // namespace tolvex

#endif
