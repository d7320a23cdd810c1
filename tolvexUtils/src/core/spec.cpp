#include "spec.h"

#include <climits>

#include "tokenizer.h"

namespace tolvex {

namespace {

enum class NameKind { Invalid, Option, Operand };

// Only ASCII white space separates entries: bytes of other characters may
// belong to names in any encoding.
bool isSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

NameKind kindOf(std::string_view name) noexcept {
  if (name.empty() || name.find('=') != std::string_view::npos)
    return NameKind::Invalid;
  if (name[0] != '-') return NameKind::Operand;
  if (name.size() >= 2 && name[1] == '-')
    return name.size() > 2 ? NameKind::Option : NameKind::Invalid;
  std::string_view character = name.substr(1);
  if (character.empty() || characterLength(character, 0) != character.size())
    return NameKind::Invalid;
  return NameKind::Option;
}

bool isDigitOption(std::string_view name) noexcept {
  return name.size() == 2 && name[0] == '-' && isDigit(name[1]);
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
  std::size_t names = 0;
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
  texts_.assign(requiredText);
  texts_.append(optionalText);
  std::string_view copies(texts_);
  clear(copies.substr(0, requiredText.size()), copies.substr(requiredText.size()));
  return readText(copies.substr(0, requiredText.size()), true, malformed) &&
         readText(copies.substr(requiredText.size()), false, malformed);
}

void Specification::clear(std::string_view required, std::string_view optional) {
  entries_.clear();
  operands_.clear();
  digitOptionDeclared_ = false;
  index_.reset(mostNamesIn(required) + mostNamesIn(optional));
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
  entry.firstName = names.substr(0, names.find('|'));
  entry.required = required;
  entry.arity = entry.operand ? Arity{1, false} : Arity{0, false};
  if (colon != std::string_view::npos && !readArity(text.substr(colon + 1), entry.arity))
    return false;

  if (entry.operand) {
    if (!entry.arity.takesValues()) return false;
    // Only the last operand may be unbounded: it is the one at fault when
    // another operand follows it.
    if (!operands_.empty() && entries_[operands_.back()].arity.unbounded) {
      malformed = entries_[operands_.back()].text;
      return false;
    }
  }

  EntryId id = entries_.size();
  if (!declareNames(names, id)) return false;
  entries_.push_back(entry);
  if (entry.operand) operands_.push_back(id);
  return true;
}

bool Specification::declareNames(std::string_view names, EntryId id) {
  return forEachName(names, [&](std::string_view name) {
    if (!index_.insert(name, id)) return false;
    if (isDigitOption(name)) digitOptionDeclared_ = true;
    return true;
  });
}

}  // namespace tolvex
