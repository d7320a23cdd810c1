/*
 * Finds the names or words nearest to one that was typed and words them as a question.
 * suggestNames() gathers candidates that agree with the typed text on starting with a dash,
 * suggestWords() takes its list as given, and both pass them to nearest(), which tries prefixes
 * first and falls back on editDistance(). An empty list stands for no suggestion, and didYouMean()
 * turns it into empty text.
 */
#include "suggest.h"

#include <algorithm>

namespace tolvex {

namespace {

const std::size_t kMostEdits = 2;

bool isOptionName(std::string_view name) noexcept { return !name.empty() && name[0] == '-'; }

// Without its dashes "-grid" is zero edits from "--grid". A name of dashes alone gives an empty
// word, which nearest() passes over.
std::string_view bare(std::string_view name) noexcept {
  std::size_t dashes = name.find_first_not_of('-');
  return dashes == std::string_view::npos ? std::string_view() : name.substr(dashes);
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  // Each edit changes the length by at most one, so a gap beyond the limit settles the answer
  // before a table is built.
  if (gap > limit) return limit + 1;
  // Three rows of the optimal-string-alignment table.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t best = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours continues from two rows up: "ab" to "ba" costs before[0] + 1 = 1
      // instead of two substitutions.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
      best = std::min(best, row[j]);
    }
    // Later rows cannot drop back under the limit. A swap skips this row, but its cost, before[j -
    // 2] + 1, is never less than this row's cell in that same column.
    if (best > limit) return limit + 1;
    // After both swaps `previous` holds the row just filled and `row` the oldest one, ready to be
    // overwritten.
    before.swap(previous);
    previous.swap(row);
  }
  return std::min(previous[b.size()], limit + 1);
}

namespace {

// Those of `candidates` `typed` is a prefix of, else the nearest within two
// edits (and closer than half the word), compared by `word` of each; empty
// when more than kMostSuggestions are that close.
template <typename Word>
std::vector<std::string> nearest(std::string_view typed,
                                 const std::vector<std::string> &candidates, Word word) {
  // A single character leaves nothing to compare: "-q" is one edit from
  // every short option.
  std::string_view typedWord = word(typed);
  if (typedWord.size() < 2) return {};

  std::vector<std::string> found;
  // Prefixes are compared with their dashes: "--gr" finds "--grid", "-gr" does not.
  for (const std::string &name : candidates)
    if (name.size() > typed.size() && name.compare(0, typed.size(), typed) == 0)
      found.push_back(name);
  if (found.empty()) {
    std::size_t limit = std::min(kMostEdits, (typedWord.size() - 1) / 2 + 1);
    std::size_t fewest = limit + 1;
    for (const std::string &name : candidates) {
      if (word(name).size() < 2) continue;
      std::size_t edits = editDistance(typedWord, word(name), limit);
      // Ties stay and a strictly nearer name drops the earlier ones: distances 2, 1, 1 leave the
      // last two.
      if (edits > limit || edits > fewest) continue;
      if (edits < fewest) found.clear();
      fewest = edits;
      found.push_back(name);
    }
  }
  if (found.size() > kMostSuggestions) found.clear();
  return found;
}

}  // namespace

std::vector<std::string> suggestNames(const Specification &specification,
                                      std::string_view typed,
                                      const std::vector<std::string_view> &extra) {
  std::vector<std::string> candidates;
  for (EntryId id = 0; id < specification.entryCount(); ++id)
    for (std::string &name : specification.namesOfEntry(id))
      if (isOptionName(name) == isOptionName(typed)) candidates.push_back(std::move(name));
  for (std::string_view name : extra)
    if (isOptionName(name) == isOptionName(typed)) candidates.emplace_back(name);
  return nearest(typed, candidates, bare);
}

std::vector<std::string> suggestWords(std::string_view typed,
                                      const std::vector<std::string> &candidates) {
  return nearest(typed, candidates, [](std::string_view word) { return word; });
}

std::string didYouMean(const std::vector<std::string> &names) {
  if (names.empty()) return {};
  std::string text = "Did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text.append("'").append(names[i]).append("'");
  }
  return text + "?";
}

}  // namespace tolvex
