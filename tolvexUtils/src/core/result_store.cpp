#include "result_store.h"

#include <cstring>

namespace tolvex {

void ResultStore::reset(int argc, const char *const *argv, std::size_t entryCount) {
  copyArguments(argc, argv);
  occurrences_.assign(entryCount, 0);
  negated_.assign(entryCount, 0);
  arrivals_.clear();
  // Every value is a whole argument or the tail of one, so this is enough
  // for the whole parse.
  arrivals_.reserve(arguments_.size());
  firstValue_.clear();
  values_.clear();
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

void ResultStore::addValue(EntryId entry, const char *value) {
  arrivals_.emplace_back(entry, value);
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
  for (auto arrival = arrivals_.rbegin(); arrival != arrivals_.rend(); ++arrival)
    values_[--firstValue_[arrival->first]] = arrival->second;
}

const char *ResultStore::value(EntryId entry, int position) const noexcept {
  if (position < 1 || entry + 1 >= firstValue_.size()) return nullptr;
  std::size_t at = firstValue_[entry] + static_cast<std::size_t>(position - 1);
  return at < firstValue_[entry + 1] ? values_[at] : nullptr;
}

}  // namespace tolvex
