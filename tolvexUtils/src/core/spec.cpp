#include "spec.h"

#include <climits>

#include "tokenizer.h"
#include "utf8.h"

namespace tolvex {

namespace {

enum class NameKind { Invalid, Option, Operand };

// Only ASCII white space separates entries: bytes of other characters may
// belong to names in any encoding.
bool isSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

const std::string_view kPairMark = "--[no-]";

// "--[no-]word": the word after the mark, or empty when `name` is no pair.
std::string_view pairWord(std::string_view name) noexcept {
  if (name.substr(0, kPairMark.size()) != kPairMark) return {};
  return name.substr(kPairMark.size());
}

NameKind kindOf(std::string_view name) noexcept {
  if (name.empty() || name.find('=') != std::string_view::npos)
    return NameKind::Invalid;
  if (name.substr(0, kPairMark.size()) == kPairMark)
    return pairWord(name).empty() ? NameKind::Invalid : NameKind::Option;
  if (name[0] != '-') return NameKind::Operand;
  if (name.size() >= 2 && name[1] == '-')
    return name.size() > 2 ? NameKind::Option : NameKind::Invalid;
  // "-x", or a single-dash name of several characters ("-pc"), which the
  // parser matches whole before it splits a cluster.
  return name.size() > 1 ? NameKind::Option : NameKind::Invalid;
}

// "-3", or "-12" of several characters: either makes "-3" on the command
// line an option rather than a negative number.
bool isDigitOption(std::string_view name) noexcept {
  return name.size() >= 2 && name[0] == '-' && isDigit(name[1]);
}

bool isSeveralLetterShort(std::string_view name) noexcept {
  return name.size() > 2 && name[0] == '-' && name[1] != '-' &&
         characterLength(name.substr(1), 0) != name.size() - 1;
}

bool readArity(std::string_view text, Arity &arity) noexcept {
  if (text == "+") {
    arity = Arity{1, true};
    return true;
  }
  if (text == "*") {
    arity = Arity{0, true};
    return true;
  }
  if (text == "?") {
    arity = Arity{0, false, true, false};
    return true;
  }
  if (text == "...") {
    arity = Arity{0, true, false, true};
    return true;
  }
  if (text.empty()) return false;
  long long count = 0;
  for (char c : text) {
    if (!isDigit(c)) return false;
    count = count * 10 + (c - '0');
    if (count > INT_MAX) return false;
  }
  arity = Arity{static_cast<int>(count), false};
  return true;
}

// Stops at the first name for which `visit` returns false.
template <typename Visit>
bool forEachName(std::string_view names, Visit visit) {
  for (std::size_t start = 0;;) {
    std::size_t bar = names.find('|', start);
    if (!visit(names.substr(start, bar - start))) return false;
    if (bar == std::string_view::npos) return true;
    start = bar + 1;
  }
}

// Stops at the first entry for which `visit` returns false.
template <typename Visit>
bool forEachEntry(std::string_view text, Visit visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    std::size_t start = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    if (!visit(text.substr(start, at - start))) return false;
  }
  return true;
}

// An upper bound on the names a text declares, so that the index is sized
// once and never grows while the text is read.
std::size_t mostNamesIn(std::string_view text) noexcept {
  // A pair declares two names.
  std::size_t names = 0;
  for (std::size_t at = text.find(kPairMark); at != std::string_view::npos;
       at = text.find(kPairMark, at + 1))
    ++names;
  bool inEntry = false;
  for (char c : text) {
    if (c == '|') ++names;
    if (isSpace(c)) {
      inEntry = false;
    } else if (!inEntry) {
      inEntry = true;
      ++names;
    }
  }
  return names;
}

bool declaresPairs(std::string_view required, std::string_view optional) noexcept {
  return required.find(kPairMark) != std::string_view::npos ||
         optional.find(kPairMark) != std::string_view::npos;
}

// All names valid and all of one kind; `operand` tells which kind.
bool namesAreConsistent(std::string_view names, bool &operand) {
  NameKind seen = NameKind::Invalid;
  bool consistent = forEachName(names, [&](std::string_view name) {
    NameKind kind = kindOf(name);
    if (kind == NameKind::Invalid || (seen != NameKind::Invalid && kind != seen))
      return false;
    seen = kind;
    return true;
  });
  operand = seen == NameKind::Operand;
  return consistent;
}

}  // namespace

bool Specification::read(const char *required, const char *optional,
                         std::string_view &malformed) {
  std::string_view requiredText = required ? required : "";
  std::string_view optionalText = optional ? optional : "";
  if (holds(requiredText, optionalText)) return true;
  readWell_ = false;
  texts_.assign(requiredText);
  texts_.append(optionalText);
  requiredSize_ = requiredText.size();
  std::string_view copies(texts_);
  clear(copies.substr(0, requiredText.size()), copies.substr(requiredText.size()));
  readWell_ = readText(copies.substr(0, requiredText.size()), true, malformed) &&
              readText(copies.substr(requiredText.size()), false, malformed);
  return readWell_;
}

bool Specification::holds(std::string_view required, std::string_view optional) const noexcept {
  std::string_view kept(texts_);
  return readWell_ && kept.substr(0, requiredSize_) == required &&
         kept.substr(requiredSize_) == optional;
}

void Specification::clear(std::string_view required, std::string_view optional) {
  entries_.clear();
  operands_.clear();
  madeNames_.clear();
  digitOptionDeclared_ = false;
  severalLetterShortDeclared_ = false;
  std::size_t names = mostNamesIn(required) + mostNamesIn(optional);
  index_.reset(names);
  negatedIndex_.reset(declaresPairs(required, optional) ? names : 0);
}

bool Specification::readText(std::string_view text, bool required,
                             std::string_view &malformed) {
  return forEachEntry(text, [&](std::string_view entry) {
    return readEntry(entry, required, malformed);
  });
}

bool Specification::readEntry(std::string_view text, bool required,
                              std::string_view &malformed) {
  malformed = text;
  std::size_t colon = text.find(':');
  std::string_view names = text.substr(0, colon);

  Entry entry;
  if (!namesAreConsistent(names, entry.operand)) return false;
  entry.text = text;
  entry.required = required;
  // A pair is a name that starts with the mark; "-x--[no-]y" merely holds it.
  forEachName(names, [&](std::string_view name) {
    if (!pairWord(name).empty()) entry.negatable = true;
    return true;
  });
  entry.arity = entry.operand ? Arity{1, false} : Arity{0, false};
  if (colon != std::string_view::npos && !readArity(text.substr(colon + 1), entry.arity))
    return false;
  // An operand's "?" is one value or none: it gets a word only when the
  // required operands after it still get theirs.
  if (entry.operand ? !entry.arity.takesValues() && !entry.arity.attachedOnly
                    : entry.arity.remainder)
    return false;
  // A pair is a flag: "--no-word" could not take the values "--word" takes.
  if (entry.negatable && (entry.arity.takesValues() || entry.arity.attachedOnly))
    return false;
  if (entry.operand && !operandMayFollow(entry.arity, malformed)) return false;

  EntryId id = entries_.size();
  if (!declareNames(names, id)) return false;
  std::string_view first = names.substr(0, names.find('|'));
  std::string_view word = pairWord(first);
  // declareNames() made "--word" already; the first made name is it.
  entry.firstName = word.empty() ? first : std::string_view(*firstMadeOf_);
  entries_.push_back(entry);
  if (entry.operand) operands_.push_back(id);
  return true;
}

// An unbounded operand may be followed by operands of fixed arity, which
// take what they need from the end; a second unbounded operand, anything
// after a remainder, or a remainder after a "?" operand, is ambiguous. The earlier operand is the one reported.
bool Specification::operandMayFollow(const Arity &arity, std::string_view &malformed) const {
  for (EntryId earlier : operands_) {
    const Entry &before = entries_[earlier];
    // A remainder must start where the operands before it are full, which
    // a "?" operand leaves open until the end.
    if (before.arity.remainder || (before.arity.unbounded && arity.unbounded) ||
        (before.arity.attachedOnly && arity.remainder)) {
      malformed = before.text;
      return false;
    }
  }
  return true;
}

bool Specification::declareNames(std::string_view names, EntryId id) {
  firstMadeOf_ = nullptr;
  return forEachName(names, [&](std::string_view name) {
    std::string_view word = pairWord(name);
    if (word.empty()) return declareName(name, id);
    std::string_view positive = keep(std::string("--").append(word));
    if (!firstMadeOf_) firstMadeOf_ = &madeNames_.back();
    std::string_view negative = keep(std::string("--no-").append(word));
    return declareName(positive, id) && index_.find(negative) == kNoEntry &&
           negatedIndex_.insert(negative, id);
  });
}

bool Specification::declareName(std::string_view name, EntryId id) {
  if (negatedIndex_.find(name) != kNoEntry || !index_.insert(name, id)) return false;
  if (isDigitOption(name)) digitOptionDeclared_ = true;
  if (isSeveralLetterShort(name)) severalLetterShortDeclared_ = true;
  return true;
}

std::string_view Specification::keep(std::string text) {
  madeNames_.push_back(std::move(text));
  return madeNames_.back();
}

NameMatch Specification::match(std::string_view name) const noexcept {
  EntryId entry = index_.find(name);
  if (entry != kNoEntry) return NameMatch{entry, false};
  return NameMatch{negatedIndex_.find(name), true};
}

std::vector<std::string> Specification::namesOfEntry(EntryId id) const {
  std::vector<std::string> names;
  std::string_view text = entries_[id].text;
  forEachName(text.substr(0, text.find(':')), [&](std::string_view name) {
    std::string_view word = pairWord(name);
    if (word.empty()) {
      names.emplace_back(name);
    } else {
      names.push_back(std::string("--").append(word));
      names.push_back(std::string("--no-").append(word));
    }
    return true;
  });
  return names;
}

}  // namespace tolvex
