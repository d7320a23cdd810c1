#include "help_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "text_width.h"
#include "usage_line.h"
#include "utf8.h"

namespace tolvex {

namespace {

const std::size_t kMostColumns = 1000;
// A usage line longer than this many lines shows "[OPTIONS]" instead.
const std::size_t kMostUsageLines = 3;
const int kSpeltOut = 3;

// `a` and `b` with `between` where both have text.
std::string joined(std::string a, const std::string &b, std::string_view between = " ") {
  if (a.empty()) return b;
  if (!b.empty()) a.append(between).append(b);
  return a;
}

// ---- The usage line ---------------------------------------------------------------

std::string withoutBrackets(const std::string &piece) {
  if (piece.size() >= 2 && piece.front() == '[' && piece.back() == ']')
    return piece.substr(1, piece.size() - 2);
  return piece;
}

std::vector<std::string> placeholdersOf(const Model &model) {
  std::vector<std::string> words(model.entryCount());
  for (EntryId id = 0; id < model.entryCount(); ++id)
    if (model.entry(id).metavar) words[id] = *model.entry(id).metavar;
  return words;
}

// "Usage: PROG" and `words`, a word on the current line when it fits, else
// on the next one under the first word (or four columns in, when the head
// takes more than half the width).
std::vector<std::string> wrapWords(const std::string &prog,
                                   const std::vector<const std::string *> &words,
                                   std::size_t width) {
  std::string head = "Usage: " + prog;
  if (words.empty()) return {head};
  std::size_t headWidth = displayWidth(head);
  std::size_t indent = headWidth + 1 <= width / 2 ? headWidth + 1 : 4;
  // The words of each line; the first word may not fit beside the head,
  // which then stands alone.
  std::vector<std::string> texts(1);
  std::size_t used = headWidth;
  for (const std::string *word : words) {
    std::size_t wordWidth = displayWidth(*word);
    if (used + 1 + wordWidth > width) {
      texts.push_back(*word);
      used = indent + wordWidth;
      continue;
    }
    if (texts.size() > 1 || !texts.front().empty()) texts.back() += ' ';
    texts.back() += *word;
    used += 1 + wordWidth;
  }
  std::vector<std::string> lines;
  lines.reserve(texts.size());
  lines.push_back(texts.front().empty() ? head : head + " " + texts.front());
  for (std::size_t k = 1; k < texts.size(); ++k)
    lines.push_back(std::string(indent, ' ') + texts[k]);
  return lines;
}

// ---- Wrapping text as strwrap() does ------------------------------------------------

bool isWordBreak(char c) noexcept { return c == ' ' || c == '\t' || c == '\n'; }

// R's strsplit(): the text before each separator; nothing after the last
// one when it ends the text.
template <typename FindSeparator>
std::vector<std::string_view> splitAt(std::string_view text, FindSeparator find) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t from, to;
    if (!find(text, start, from, to)) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, from - start));
    start = to;
  }
  return parts;
}

// A line feed, then any white space that ends with another line feed.
bool findParagraphBreak(std::string_view text, std::size_t start, std::size_t &from,
                        std::size_t &to) {
  for (std::size_t at = text.find('\n', start); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    std::size_t end = at + 1, lastFeed = std::string_view::npos;
    for (; end < text.size() && isWordBreak(text[end]); ++end)
      if (text[end] == '\n') lastFeed = end;
    if (lastFeed != std::string_view::npos) {
      from = at;
      to = lastFeed + 1;
      return true;
    }
  }
  return false;
}

bool findWordBreak(std::string_view text, std::size_t start, std::size_t &from,
                   std::size_t &to) {
  for (std::size_t at = start; at < text.size(); ++at)
    if (isWordBreak(text[at])) {
      from = at;
      to = at + 1;
      return true;
    }
  return false;
}

// "end.", "end?)" or "end!'": two spaces may follow it.
bool endsSentence(std::string_view word) noexcept {
  if (!word.empty() && (word.back() == ')' || word.back() == '"' || word.back() == '\''))
    word.remove_suffix(1);
  return !word.empty() && (word.back() == '.' || word.back() == '?' || word.back() == '!');
}

struct Word {
  std::string_view text;
  std::size_t width;
};

// Words without width go, except the empty one after a sentence's end,
// which keeps a second space there.
std::vector<Word> wordsOf(std::string_view paragraph) {
  std::vector<std::string_view> split = splitAt(paragraph, findWordBreak);
  std::vector<Word> words;
  words.reserve(split.size());
  for (std::size_t k = 0; k < split.size(); ++k) {
    std::size_t width = displayWidth(split[k]);
    if (width == 0 && !(k > 0 && endsSentence(split[k - 1]))) continue;
    words.push_back(Word{split[k], width});
  }
  return words;
}

void wrapParagraph(const std::vector<Word> &words, std::size_t width,
                   std::vector<std::string> &lines) {
  std::size_t count = words.size(), at = 0;
  while (at < count) {
    std::size_t used = 0, taken = 0;
    while (at + taken < count && used + words[at + taken].width + 1 <= width + 1)
      used += words[at + taken++].width + 1;
    if (taken == 0) taken = 1;
    std::size_t last = at + taken - 1;
    // A sentence's second space does not end a line, nor start the next.
    std::size_t end = words[last].width == 0 ? last : last + 1;
    std::string line;
    for (std::size_t k = at; k < end; ++k) {
      if (k > at) line += ' ';
      line.append(words[k].text);
    }
    lines.push_back(std::move(line));
    at = last + 1;
    if (at < count && words[at].width == 0) ++at;
  }
}

// Each text as lines, none for an empty one.
std::vector<std::string> wrapText(const std::string &text, std::size_t width) {
  if (text.empty()) return {};
  return wrapParagraphs(text, width);
}

// ---- The rows of the page ---------------------------------------------------------

std::vector<std::string> namesOfEntry(const Entry &entry) {
  std::vector<std::string> names;
  for (std::string_view name : splitAt(namesOf(entry), [](std::string_view text,
                                                           std::size_t start,
                                                           std::size_t &from,
                                                           std::size_t &to) {
         from = text.find('|', start);
         to = from + 1;
         return from != std::string_view::npos;
       }))
    names.emplace_back(name);
  return names;
}

// "-o, --out": the short names first, each kind in declared order.
std::string shortNamesFirst(const Entry &entry) {
  std::vector<std::string> names = namesOfEntry(entry);
  std::stable_partition(names.begin(), names.end(),
                        [](const std::string &name) { return name.rfind("--", 0) != 0; });
  return joinedWith(names, ", ");
}

std::string upperCase(std::string_view name) {
  std::string out(name);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string valuesOf(const Arity &arity, const std::string &word) {
  std::string values;
  if (arity.least > kSpeltOut) {
    values = word + "1 ... " + word + std::to_string(arity.least);
  } else {
    for (int k = 0; k < arity.least; ++k) values = joined(values, word);
  }
  if (arity.unbounded) values = arity.least > 0 ? values + "..." : "[" + word + "...]";
  return values;
}

// Options by their names with their values; operands by their placeholder
// and how many they take.
std::string labelOf(const Model &model, EntryId id) {
  const Entry &entry = model.specification().entry(id);
  const std::optional<std::string> &metavar = model.entry(id).metavar;
  if (entry.operand) {
    std::string shown = metavar ? *metavar : upperCase(namesOf(entry));
    if (entry.arity.unbounded) return shown + "...";
    if (entry.arity.least > 1)
      return shown + " (" + std::to_string(entry.arity.least) + " values)";
    return shown;
  }
  std::string word = metavar ? *metavar : "VALUE";
  std::string names = shortNamesFirst(entry);
  if (entry.arity.attachedOnly) return names + "[=" + word + "]";
  return joined(names, valuesOf(entry.arity, word));
}

// The description, then "(required)", then the default, choices and range
// in one group, then the variable it may come from.
std::string textOf(const Model &model, EntryId id) {
  const DeclaredEntry &entry = model.entry(id);
  std::string text = entry.help.value_or("");
  if (model.specification().entry(id).required && !model.operand(id))
    text = joined(text, "(required)");
  std::string group;
  if (entry.defaultValue) group = "default: " + joinedWith(entry.defaultValue->shown, ", ");
  if (entry.choices) group = joined(group, "one of: " + shownChoices(*entry.choices), "; ");
  if (entry.range) group = joined(group, entry.range->text(), "; ");
  if (!group.empty()) text = joined(text, "(" + group + ")");
  if (entry.env) text = joined(text, "[env: " + *entry.env + "]");
  if (entry.deprecated)
    text = joined(text, entry.deprecated->empty() ? "(deprecated)"
                                                   : "(deprecated: " + *entry.deprecated + ")");
  return text;
}

struct Row {
  std::string label, text;
};

std::vector<Row> builtinRows(const Model &model) {
  std::vector<Row> rows;
  std::string help = helpOptionsLabel(model), version = versionOptionsLabel(model);
  if (!help.empty()) rows.push_back(Row{help, "show this help and exit"});
  if (!version.empty()) rows.push_back(Row{version, "show the version and exit"});
  return rows;
}

// "  LABEL  description", the description wrapped with a hanging indent;
// a label too wide for the column puts the description on the next line.
void layOutRows(const std::vector<Row> &rows, std::size_t column, std::size_t width,
                std::vector<std::string> &page) {
  std::size_t textWidth = std::max<std::size_t>(10, width > column ? width - column : 0);
  std::string pad(column, ' ');
  for (const Row &row : rows) {
    std::string label = "  " + row.label;
    std::vector<std::string> lines = wrapText(row.text, textWidth);
    std::size_t labelWidth = displayWidth(label);
    bool beside = !lines.empty() && labelWidth + 2 <= column;
    if (beside) {
      page.push_back(label + std::string(column - labelWidth, ' ') + lines.front());
    } else {
      page.push_back(label);
    }
    for (std::size_t k = beside ? 1 : 0; k < lines.size(); ++k) page.push_back(pad + lines[k]);
  }
}

struct Section {
  std::string title;
  std::vector<Row> rows;
};

// A section of the same title as a default heading joins it.
Section &sectionTitled(std::vector<Section> &sections, const std::string &title) {
  for (Section &section : sections)
    if (section.title == title) return section;
  sections.push_back(Section{title, {}});
  return sections.back();
}

// A text of nothing but blanks adds nothing: a blank paragraph would only
// stretch the gap between the usage line and the lists.
void addParagraphs(const std::optional<std::string> &text, std::size_t width,
                   std::vector<std::string> &page) {
  if (!text) return;
  std::vector<std::string> lines = wrapParagraphs(*text, width);
  bool blank = true;
  for (const std::string &line : lines) blank = blank && line.empty();
  if (blank) return;
  page.emplace_back();
  for (std::string &line : lines) page.push_back(std::move(line));
}

}  // namespace

std::size_t pageWidth(long long width) noexcept {
  if (width < 1) return 1;
  return width > static_cast<long long>(kMostColumns) ? kMostColumns
                                                      : static_cast<std::size_t>(width);
}

std::vector<UsagePiece> usagePiecesOf(const Model &model) {
  std::vector<std::string> texts = usagePieces(model.specification(), placeholdersOf(model));
  std::vector<UsagePiece> pieces(texts.size());
  std::vector<bool> shown(texts.size(), true), grouped(texts.size(), false);
  for (EntryId id = 0; id < texts.size(); ++id) {
    pieces[id].text = std::move(texts[id]);
    pieces[id].operand = model.operand(id);
    pieces[id].required = !model.operand(id) && model.specification().entry(id).required;
  }
  // The parser is told a tool's command word is optional, to leave its
  // absence to the tool; the line shows it required.
  if (!model.commands().empty()) {
    EntryId word = model.find("command");
    if (word != kNoEntry && model.operand(word))
      pieces[word].text = withoutBrackets(pieces[word].text);
  }
  // One of a group is required: the group shows so, and before the
  // exclusive groups, which say less.
  for (bool required : {true, false}) {
    for (const Group &group : required ? model.oneOf() : model.exclusive()) {
      std::vector<EntryId> ids;
      for (EntryId id : group.ids)
        if (!grouped[id]) ids.push_back(id);
      if (ids.size() < 2) continue;
      std::sort(ids.begin(), ids.end());
      std::vector<std::string> members;
      bool operand = true;
      for (EntryId id : ids) {
        members.push_back(withoutBrackets(pieces[id].text));
        operand = operand && pieces[id].operand;
        shown[id] = false;
        grouped[id] = true;
      }
      shown[ids.front()] = true;
      std::string text = joinedWith(members, " | ");
      pieces[ids.front()] = UsagePiece{required ? "(" + text + ")" : "[" + text + "]", operand,
                                       required && !operand};
    }
  }
  std::vector<UsagePiece> kept;
  kept.reserve(pieces.size());
  for (EntryId id = 0; id < pieces.size(); ++id)
    if (shown[id]) kept.push_back(std::move(pieces[id]));
  return kept;
}

std::string usageLineOf(const Model &model) {
  std::string line = "Usage: " + model.prog();
  for (const UsagePiece &piece : usagePiecesOf(model)) line.append(" ").append(piece.text);
  return line;
}

std::vector<std::string> usageLines(const Model &model, long long width) {
  std::size_t columns = pageWidth(width);
  std::vector<UsagePiece> pieces = usagePiecesOf(model);
  std::vector<const std::string *> words;
  words.reserve(pieces.size() + 1);
  for (const UsagePiece &piece : pieces) words.push_back(&piece.text);
  std::vector<std::string> lines = wrapWords(model.prog(), words, columns);
  if (lines.size() <= kMostUsageLines) return lines;
  static const std::string options = "[OPTIONS]";
  words.clear();
  for (const UsagePiece &piece : pieces)
    if (piece.required && !piece.operand) words.push_back(&piece.text);
  words.push_back(&options);
  for (const UsagePiece &piece : pieces)
    if (piece.operand) words.push_back(&piece.text);
  return wrapWords(model.prog(), words, columns);
}

std::vector<std::string> complaintLines(const Model &model, long long width) {
  std::vector<std::string> lines = usageLines(model, width);
  lines.push_back("Try '" + model.prog() + " --help' for more information.");
  return lines;
}

std::vector<std::string> helpPage(const Model &model, long long width) {
  std::size_t columns = pageWidth(width);
  std::vector<std::string> page = usageLines(model, width);
  addParagraphs(model.description(), columns, page);

  // A tool with commands lists them where its operands would be.
  bool commands = !model.commands().empty();
  std::string first = commands ? "Commands" : "Arguments";
  // The two default headings, then each section as its first entry comes.
  std::vector<Section> sections{{first, {}}, {"Options", {}}};
  for (EntryId id : model.listed()) {
    if (model.operand(id) && commands) continue;
    const std::optional<std::string> &heading = model.entry(id).section;
    std::string title = heading ? *heading : model.operand(id) ? first : "Options";
    sectionTitled(sections, title).rows.push_back(Row{labelOf(model, id), textOf(model, id)});
  }
  std::vector<Row> &listed = sections[0].rows;
  for (const auto &command : model.commands())
    listed.push_back(Row{command.first, command.second});
  std::vector<Row> builtin = builtinRows(model);
  sections[1].rows.insert(sections[1].rows.end(), builtin.begin(), builtin.end());

  std::size_t widest = 0;
  for (const Section &section : sections)
    for (const Row &row : section.rows) widest = std::max(widest, displayWidth(row.label));
  std::size_t column = std::min(widest, std::max<std::size_t>(10, columns / 3)) + 4;

  // Options always show: the built-in rows are there.
  for (std::size_t k = 0; k < sections.size(); ++k) {
    if (sections[k].rows.empty() && k != 1) continue;
    page.emplace_back();
    page.push_back(sections[k].title + ":");
    layOutRows(sections[k].rows, column, columns, page);
  }
  addParagraphs(model.epilog(), columns, page);
  return page;
}

std::string entryLabel(const Model &model, EntryId id) { return labelOf(model, id); }

std::string joinedWith(const std::vector<std::string> &parts, std::string_view between) {
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out += between;
    out += parts[k];
  }
  return out;
}

std::string helpOptionsLabel(const Model &model) {
  std::vector<std::string> names;
  for (const char *name : {"-h", "--help"})
    if (model.find(name) == kNoEntry) names.emplace_back(name);
  return joinedWith(names, ", ");
}

std::string versionOptionsLabel(const Model &model) {
  if (!model.version() || model.find("--version") != kNoEntry) return {};
  return model.find("-V") != kNoEntry ? "--version" : "-V, --version";
}

std::vector<std::string> wrapParagraphs(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::vector<std::string_view> paragraphs = splitAt(text, findParagraphBreak);
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    if (k) lines.emplace_back();
    std::vector<Word> words = wordsOf(paragraphs[k]);
    if (words.empty())
      lines.emplace_back();
    else
      wrapParagraph(words, width, lines);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

namespace {

bool plainByte(unsigned char c) noexcept {
  return c > 0x20 && c != 0x7F && c != '"' && c != '\'' && c != ',' && c != '\\';
}

// Characters beyond ASCII that would vanish or break the line: the C1
// controls, the spaces of other scripts, the line and paragraph separators.
bool blankOrControl(std::uint32_t code) noexcept {
  return (code >= 0x80 && code <= 0xA0) || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
         code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
}

void appendEscaped(std::string &out, std::string_view text) {
  char buffer[12];
  for (std::size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    std::uint32_t code;
    std::size_t length;
    if (!decodeUtf8(text, at, code, length)) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
      ++at;
      continue;
    }
    if (length > 1) {
      if (code < 0xA0 || code == 0x2028 || code == 0x2029) {
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(code));
        out += buffer;
      } else {
        out.append(text.substr(at, length));
      }
      at += length;
      continue;
    }
    ++at;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          std::snprintf(buffer, sizeof buffer, "\\%03o", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

bool plainChoice(std::string_view choice) noexcept {
  if (choice.empty()) return false;
  std::uint32_t code;
  std::size_t length;
  for (std::size_t at = 0; at < choice.size(); at += length) {
    if (!decodeUtf8(choice, at, code, length)) return false;
    if (length == 1 ? !plainByte(static_cast<unsigned char>(code)) : blankOrControl(code))
      return false;
  }
  return true;
}

}  // namespace

std::string shownChoice(std::string_view choice) {
  if (plainChoice(choice)) return std::string(choice);
  std::string out = "\"";
  appendEscaped(out, choice);
  out += '"';
  return out;
}

std::string shownChoices(const std::vector<std::string> &choices) {
  std::vector<std::string> shown;
  shown.reserve(choices.size());
  for (const std::string &choice : choices) shown.push_back(shownChoice(choice));
  return joinedWith(shown, ", ");
}

}  // namespace tolvex
