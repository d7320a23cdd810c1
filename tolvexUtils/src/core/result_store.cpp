#include "result_store.h"

#include <cstring>

namespace tolvex {

void ResultStore::reset(int argc, const char *const *argv, std::size_t entryCount) {
  copyArguments(argc, argv);
  occurrences_.assign(entryCount, 0);
  negated_.assign(entryCount, 0);
  givenAs_.assign(entryCount, kUntyped);
  arrivals_.clear();
  arrivalTyped_.clear();
  // Every value is a whole argument or the tail of one, so this is enough
  // for the whole parse.
  arrivals_.reserve(arguments_.size());
  arrivalTyped_.reserve(arguments_.size());
  firstValue_.clear();
  values_.clear();
  valueTyped_.clear();
  typedNames_.clear();
}

// One block for all the texts keeps a parse at a handful of allocations,
// none once earlier parses have grown the buffers.
void ResultStore::copyArguments(int argc, const char *const *argv) {
  std::size_t count = argc > 0 ? static_cast<std::size_t>(argc) : 0;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += std::strlen(argv[i]) + 1;

  text_.resize(bytes);
  arguments_.resize(count);
  char *next = text_.data();
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = std::strlen(argv[i]);
    std::memcpy(next, argv[i], length + 1);
    arguments_[i] = std::string_view(next, length);
    next += length + 1;
  }
}

std::uint32_t ResultStore::noteTypedName(std::string_view typed) {
  typedNames_.emplace_back(typed);
  return static_cast<std::uint32_t>(typedNames_.size() - 1);
}

void ResultStore::addValue(EntryId entry, const char *value, std::uint32_t typed) {
  arrivals_.emplace_back(entry, value);
  arrivalTyped_.push_back(typed);
}

// A counting sort: linear, and it keeps each entry's values in arrival order.
void ResultStore::seal() {
  std::size_t entryCount = occurrences_.size();
  firstValue_.assign(entryCount + 1, 0);
  for (const auto &arrival : arrivals_) ++firstValue_[arrival.first];
  std::size_t end = 0;
  for (std::size_t e = 0; e < entryCount; ++e) {
    end += firstValue_[e];
    firstValue_[e] = end;  // one past the entry's last value, for now
  }
  firstValue_[entryCount] = end;

  values_.resize(arrivals_.size());
  valueTyped_.resize(arrivals_.size());
  for (std::size_t i = arrivals_.size(); i-- > 0;) {
    std::size_t at = --firstValue_[arrivals_[i].first];
    values_[at] = arrivals_[i].second;
    valueTyped_[at] = arrivalTyped_[i];
  }
}

const char *ResultStore::value(EntryId entry, int position) const noexcept {
  if (position < 1 || entry + 1 >= firstValue_.size()) return nullptr;
  std::size_t at = firstValue_[entry] + static_cast<std::size_t>(position - 1);
  return at < firstValue_[entry + 1] ? values_[at] : nullptr;
}

std::string_view ResultStore::typedName(EntryId entry, int position) const noexcept {
  if (position < 1 || entry + 1 >= firstValue_.size()) return {};
  std::size_t at = firstValue_[entry] + static_cast<std::size_t>(position - 1);
  if (at >= firstValue_[entry + 1] || valueTyped_[at] == kUntyped) return {};
  return typedNames_[valueTyped_[at]];
}

}  // namespace tolvex
