// Maps every declared name (with its dashes: "--out", "-o", "input") to the
// entry that declares it. Open addressing over one flat array, so that a
// lookup allocates nothing and a new parse reuses the memory of the last one.
#ifndef TOLVEXUTILS_NAME_INDEX_H
#define TOLVEXUTILS_NAME_INDEX_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace tolvex {

using EntryId = std::size_t;
constexpr EntryId kNoEntry = static_cast<EntryId>(-1);

class NameIndex {
 public:
  // Empties the index and makes room for up to `names` insertions without
  // growing. Costs time in proportion to `names`, not to earlier sizes.
  void reset(std::size_t names);

  // False when the name is already taken. The text must outlive the index
  // contents (until the next reset).
  bool insert(std::string_view name, EntryId entry);

  EntryId find(std::string_view name) const noexcept;

 private:
  struct Slot {
    std::string_view name;
    EntryId entry = kNoEntry;
  };

  std::size_t slotOf(std::string_view name) const noexcept;

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t mask_ = 0;
};

}  // namespace tolvex

#endif
