// The declared options and operands, read from the two specification texts
// (what the command line must carry, what it may carry).
#ifndef TOLVEXUTILS_SPEC_H
#define TOLVEXUTILS_SPEC_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "name_index.h"

namespace tolvex {

struct Arity {
  int least = 0;           // values one occurrence must have
  bool unbounded = false;  // '+', '*' and '...': more may follow
  // '?': an option's value only when attached ("--color=always",
  // "-calways"); a bare occurrence has none.
  bool attachedOnly = false;
  // '...': an operand taking every argument from where it starts, verbatim.
  bool remainder = false;

  bool takesValues() const noexcept { return unbounded || least > 0; }
};

struct Entry {
  std::string_view text;       // as written, for error lines
  std::string_view firstName;  // how messages about a missing entry name it
  Arity arity;
  bool operand = false;
  bool required = false;
  // Declared as "--[no-]word": a flag answering to "--word" and "--no-word".
  bool negatable = false;
};

// A name looked up: its entry, and whether it was the "--no-" form of a pair.
struct NameMatch {
  EntryId entry = kNoEntry;
  bool negated = false;
};

class Specification {
 public:
  // Reads both texts (null reads as empty). On a malformed entry returns
  // false and sets `malformed` to that entry as written; the first one met
  // reading left to right, the required text before the optional one.
  bool read(const char *required, const char *optional,
            std::string_view &malformed);

  // Any alias, the "--no-" form of a pair included.
  EntryId find(std::string_view name) const noexcept { return match(name).entry; }
  NameMatch match(std::string_view name) const noexcept;
  const Entry &entry(EntryId id) const noexcept { return entries_[id]; }
  std::size_t entryCount() const noexcept { return entries_.size(); }

  // Operands in the order they take arguments: required ones, then optional.
  const std::vector<EntryId> &operands() const noexcept { return operands_; }

  // Every name the entry answers to, as it is looked up ("--grid" and
  // "--no-grid" for "--[no-]grid").
  std::vector<std::string> namesOfEntry(EntryId id) const;

  // True when a digit is declared as a short option: "-3" is then no longer
  // a negative number but that option.
  bool negativeNumbersAreOptions() const noexcept { return digitOptionDeclared_; }

  // True when a single-dash name of several characters ("-pc") is declared:
  // the parser then looks a cluster up whole before splitting it.
  bool declaresSeveralLetterShorts() const noexcept { return severalLetterShortDeclared_; }

 private:
  bool holds(std::string_view required, std::string_view optional) const noexcept;
  void clear(std::string_view required, std::string_view optional);
  bool readText(std::string_view text, bool required, std::string_view &malformed);
  bool readEntry(std::string_view text, bool required, std::string_view &malformed);
  bool declareNames(std::string_view names, EntryId id);
  bool declareName(std::string_view name, EntryId id);
  bool operandMayFollow(const Arity &arity, std::string_view &malformed) const;
  std::string_view keep(std::string text);

  std::string texts_;  // private copy of both texts; every view points here
  std::vector<Entry> entries_;
  std::vector<EntryId> operands_;
  NameIndex index_;
  NameIndex negatedIndex_;  // "--no-word" of each pair
  // Names spelt differently from the text ("--grid" of "--[no-]grid"). A
  // deque never moves what it holds, so the index may point into it.
  std::deque<std::string> madeNames_;
  const std::string *firstMadeOf_ = nullptr;  // while an entry is declared
  bool digitOptionDeclared_ = false;
  bool severalLetterShortDeclared_ = false;
  // Scripts parse the same texts again and again (in loops, in tests): what
  // was read without fault is kept until other texts come.
  bool readWell_ = false;
  std::size_t requiredSize_ = 0;
};

}  // namespace tolvex

#endif
