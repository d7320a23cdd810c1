#include "usage_line.h"

#include <string>

namespace tolvex {

namespace {

const int kSpeltOut = 3;

// Operand names are shown in upper case, as placeholders conventionally are;
// only ASCII letters change, the bytes of other characters pass unchanged.
void appendOperandNames(std::string &out, std::string_view names) {
  for (char c : names) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `word` once per required value; an unbounded arity adds "..." to the last
// required one, or shows optional repetition in brackets when none is required.
void appendRepeated(std::string &out, std::string_view word, const Arity &arity,
                    bool leadingSpace) {
  // An arity may be as large as a 32-bit integer: spelt out, the line would
  // take gigabytes. Past a few, the first and last are numbered instead.
  if (arity.least > kSpeltOut) {
    if (leadingSpace) out += ' ';
    out.append(word).append("1 ... ").append(word).append(std::to_string(arity.least));
  } else {
    for (int i = 0; i < arity.least; ++i) {
      if (i > 0 || leadingSpace) out += ' ';
      out += word;
    }
  }
  if (!arity.unbounded) return;
  if (arity.least > 0) {
    out += "...";
    return;
  }
  if (leadingSpace) out += ' ';
  out += '[';
  out += word;
  out += "...]";
}

std::string describeOperand(const Entry &entry, std::string_view placeholder) {
  std::string word;
  if (placeholder.empty())
    appendOperandNames(word, namesOf(entry));
  else
    word = placeholder;
  if (entry.arity.attachedOnly) return "[" + word + "]";
  std::string shown;
  appendRepeated(shown, word, entry.arity, false);
  // An optional operand that may take nothing is bracketed already.
  bool bracketed = entry.arity.least == 0;
  return entry.required || bracketed ? shown : "[" + shown + "]";
}

std::string describeOption(const Entry &entry, std::string_view placeholder) {
  std::string shown(namesOf(entry));
  std::string_view word = placeholder.empty() ? std::string_view("VALUE") : placeholder;
  if (entry.arity.attachedOnly)
    shown.append("[=").append(word).append("]");
  else
    appendRepeated(shown, word, entry.arity, true);
  return entry.required ? shown : "[" + shown + "]";
}

}  // namespace

std::string_view namesOf(const Entry &entry) noexcept {
  return entry.text.substr(0, entry.text.find(':'));
}

std::vector<std::string> usagePieces(const Specification &specification,
                                     const std::vector<std::string> &placeholders) {
  std::vector<std::string> pieces;
  pieces.reserve(specification.entryCount());
  for (EntryId id = 0; id < specification.entryCount(); ++id) {
    const Entry &entry = specification.entry(id);
    // Both branches as views: a ternary of a string and a literal would make
    // a temporary string that dies before the view is read.
    std::string_view placeholder =
        id < placeholders.size() ? std::string_view(placeholders[id]) : std::string_view();
    pieces.push_back(entry.operand ? describeOperand(entry, placeholder)
                                   : describeOption(entry, placeholder));
  }
  return pieces;
}

std::string usageLine(const Specification &specification, std::string_view prog,
                      const std::vector<std::string> &placeholders) {
  std::string line = "Usage: ";
  line += prog;
  for (const std::string &piece : usagePieces(specification, placeholders)) {
    line += ' ';
    line += piece;
  }
  return line;
}

}  // namespace tolvex
