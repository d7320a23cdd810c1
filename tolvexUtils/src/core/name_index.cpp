#include "name_index.h"

#include <cstdint>

namespace tolvex {

namespace {

// FNV-1a: short keys, no need for anything stronger. The keys come from the
// script's own argument specification, so nobody can choose colliding ones
// against the script.
std::uint64_t hashName(std::string_view name) noexcept {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : name) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::size_t capacityFor(std::size_t names) {
  std::size_t capacity = 8;
  while (capacity < 2 * names) capacity *= 2;
  return capacity;
}

}  // namespace

void NameIndex::reset(std::size_t names) {
  slots_.assign(capacityFor(names), Slot{});
  mask_ = slots_.size() - 1;
}

std::size_t NameIndex::slotOf(std::string_view name) const noexcept {
  std::size_t slot = static_cast<std::size_t>(hashName(name)) & mask_;
  while (slots_[slot].entry != kNoEntry && slots_[slot].name != name)
    slot = (slot + 1) & mask_;
  return slot;
}

bool NameIndex::insert(std::string_view name, EntryId entry) {
  Slot &slot = slots_[slotOf(name)];
  if (slot.entry != kNoEntry) return false;
  slot.name = name;
  slot.entry = entry;
  return true;
}

EntryId NameIndex::find(std::string_view name) const noexcept {
  if (slots_.empty()) return kNoEntry;
  return slots_[slotOf(name)].entry;
}

}  // namespace tolvex
