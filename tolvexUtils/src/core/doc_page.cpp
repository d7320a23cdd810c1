/*
 * Writes a tool's reference page as a man page, Markdown or Rd. The model and its commands are
 * first gathered into one Document of unescaped text, and each format then has its own writer that
 * walks this Document and escapes the text for its syntax. Escaping belongs to the writers alone:
 * text escaped earlier would be escaped twice. The writers also count on paragraphs without line
 * breaks, which paragraphsOf() provides.
 */
#include "doc_page.h"

#include <algorithm>

#include "help_page.h"

namespace tolvex {

namespace {

// ---- What every format shows ----------------------------------------------------

struct DocEntry {
  // The label is ready to show, but the help is kept as declared, line breaks included, because
  // paragraphsOf() needs the blank lines to find the paragraphs.
  std::string label, help;
  std::vector<std::string> notes;  // plain text, each a sentence
};

// One usage line with the entries below it, used alike for the top level and for each command that
// has a model.
struct DocScope {
  std::string usage;  // without "Usage: "
  std::vector<DocEntry> operands, options;
};

// Control characters are never part of what a page shows: a tab or a line
// break inside a text becomes a space, anything else goes.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\t' || c == '\n' || c == '\r')
      out += ' ';
    else if (byte >= 0x20 && byte != 0x7f)
      out += c;
  }
  return out;
}

// Paragraphs apart by a blank line, each as one line of single spaces.
std::vector<std::string> paragraphsOf(std::string_view text) {
  std::vector<std::string> paragraphs;
  std::string current;
  std::size_t start = 0;
  auto flush = [&] {
    if (!current.empty()) paragraphs.push_back(current);
    current.clear();
  };
  // The bound is inclusive so that an empty last line still gets its turn: for "a\n" the second
  // pass starts at 2, the size of the text, finds a blank line and stops.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // Cleaned before the blank test, so a line holding only tabs or a carriage return also
    // separates paragraphs.
    std::string shown = printable(line);
    bool blank = shown.find_first_not_of(' ') == std::string::npos;
    if (blank) {
      flush();
    } else {
      std::string words;
      for (std::size_t k = 0; k < shown.size(); ++k)
        if (shown[k] != ' ' || (!words.empty() && words.back() != ' ')) words += shown[k];
      while (!words.empty() && words.back() == ' ') words.pop_back();
      // Lines of one paragraph are joined by a single space: "a  b\nc\n\nd" gives "a b c" and "d".
      current = current.empty() ? words : current + " " + words;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The last paragraph has no blank line after it to push it out.
  flush();
  return paragraphs;
}

std::vector<std::string> notesOf(const Model &model, EntryId id) {
  const DeclaredEntry &entry = model.entry(id);
  std::vector<std::string> notes;
  // Only the unusual case is noted: an operand that may be left out, or an option that must be
  // given.
  bool required = model.specification().entry(id).required;
  if (model.operand(id) && !required) notes.push_back("Optional.");
  if (!model.operand(id) && required) notes.push_back("Required.");
  if (entry.defaultValue) notes.push_back("Default: " + joinedWith(entry.defaultValue->shown, ", ") + ".");
  if (entry.choices) notes.push_back("One of: " + shownChoices(*entry.choices) + ".");
  if (entry.range) {
    // The first character is overwritten to open the sentence with a capital, so the range's text
    // must not be empty and must begin with a word in "b".
    std::string text = entry.range->text();
    text[0] = 'B';
    notes.push_back(text + ".");
  }
  if (entry.env) notes.push_back("Environment variable: " + *entry.env + ".");
  // Done last, over the finished sentences, so that a line break inside a default or a choice
  // cannot split a note.
  for (std::string &note : notes) note = printable(note);
  return notes;
}

// The help's paragraphs, the last one ending a sentence, then the notes:
// one run of text for the formats that show an entry in one paragraph.
std::vector<std::string> sentencesOf(const DocEntry &entry) {
  // With notes to follow, the help "Output file" becomes "Output file." so that the two do not run
  // together; without notes it stays as written. Reading the last character needs no further test,
  // as paragraphsOf() never returns an empty paragraph.
  std::vector<std::string> parts = paragraphsOf(entry.help);
  if (!parts.empty() && !entry.notes.empty() &&
      std::string_view(".!?:").find(parts.back().back()) == std::string_view::npos)
    parts.back() += '.';
  parts.insert(parts.end(), entry.notes.begin(), entry.notes.end());
  return parts;
}

// The name in front of the usage is passed in, because a command is shown as the program's name
// followed by its own. Entries keep their declared order within each of the two lists.
DocScope scopeOf(const Model &model, const std::string &prog, bool withOperands) {
  DocScope scope;
  scope.usage = prog;
  for (const UsagePiece &piece : usagePiecesOf(model)) scope.usage += " " + piece.text;
  scope.usage = printable(scope.usage);
  for (EntryId id = 0; id < model.entryCount(); ++id) {
    if (model.operand(id) && !withOperands) continue;
    DocEntry entry{printable(entryLabel(model, id)), model.entry(id).help.value_or(""),
                   notesOf(model, id)};
    (model.operand(id) ? scope.operands : scope.options).push_back(std::move(entry));
  }
  // What the parser answers itself, as the help page lists it.
  std::string help = helpOptionsLabel(model), version = versionOptionsLabel(model);
  // An empty label means there is no such option to list. These rows come after the declared
  // options and carry no notes.
  if (!help.empty()) scope.options.push_back(DocEntry{help, "Show the help and exit.", {}});
  if (!version.empty())
    scope.options.push_back(DocEntry{version, "Show the version and exit.", {}});
  return scope;
}

// The first sentence of the description, for a title or a NAME line.
std::string summaryOf(const Model &model) {
  if (!model.description()) return {};
  std::vector<std::string> paragraphs = paragraphsOf(*model.description());
  if (paragraphs.empty()) return {};
  const std::string &first = paragraphs.front();
  // The search runs on a joined paragraph, so a sentence wrapped over two lines is found whole.
  // "Reads a file. Then sorts it." has its ". " at 12, and taking 13 characters keeps the full
  // stop.
  std::size_t end = first.find(". ");
  return end == std::string::npos ? first : first.substr(0, end + 1);
}

// What the three writers share. A command without a model has declared false and an empty scope,
// and the writers then show only its name and description.
struct Document {
  std::string prog, summary;
  std::vector<std::string> description, epilog;
  std::string version;
  DocScope top;
  struct Command {
    std::string name, description;
    bool declared = false;
    DocScope scope;
  };
  std::vector<Command> commands;
};

Document documentOf(const Model &model, const std::vector<DocCommand> &commands) {
  Document doc;
  doc.prog = printable(model.prog());
  doc.summary = summaryOf(model);
  if (model.description()) doc.description = paragraphsOf(*model.description());
  if (model.epilog()) doc.epilog = paragraphsOf(*model.epilog());
  if (model.version()) doc.version = printable(*model.version());
  // With commands present the top level lists no operands.
  doc.top = scopeOf(model, model.prog(), commands.empty());
  for (const DocCommand &command : commands) {
    Document::Command shown{printable(command.name), printable(command.description),
                            command.model != nullptr, {}};
    // The usage starts with the main program's name, not the one in the command's own model. Its
    // operands are always listed.
    if (command.model) shown.scope = scopeOf(*command.model, model.prog() + " " + command.name, true);
    doc.commands.push_back(std::move(shown));
  }
  return doc;
}

// ---- roff --------------------------------------------------------------------------

// A backslash prints as one, a dash as the minus sign that can be typed
// back; "\&" first keeps a leading '.' or '\'' from being read as a
// request.
std::string roff(std::string_view text) {
  // Each call gives the text of one output line: the guard stands only at the front, so a line
  // break inside the text would leave the next line unguarded.
  std::string out = "\\&";
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

std::string roffQuotedArgument(std::string_view text) {
  // A request argument in double quotes; a quote inside is written as \(dq.
  std::string out = "\"";
  // Quotes are replaced after roff() has run; in the other order the backslash of \(dq would
  // itself be turned into \e.
  for (char c : roff(text)) {
    if (c == '"')
      out += "\\(dq";
    else
      out += c;
  }
  return out + "\"";
}

void roffEntries(std::string &out, const std::vector<DocEntry> &entries) {
  for (const DocEntry &entry : entries) {
    // .TP takes the next line as the tag and what follows as the indented body, so the label has
    // to stay on a single line.
    out += ".TP\n\\fB" + roff(entry.label) + "\\fR\n";
    std::vector<std::string> parts = paragraphsOf(entry.help);
    std::string notes = joinedWith(entry.notes, " ");
    if (!notes.empty()) parts.push_back(notes);
    // An entry with neither help nor notes still writes one line, so the tag has a body and does
    // not take the next request's text.
    if (parts.empty()) parts.push_back("");
    for (std::size_t k = 0; k < parts.size(); ++k) {
      // .IP starts a further paragraph at the same indent; a plain .PP would fall back to the
      // margin and end the entry.
      if (k) out += ".IP\n";
      out += roff(parts[k]) + "\n";
    }
  }
}

// A command's entries, under its own heading.
void roffScope(std::string &out, const DocScope &scope) {
  if (!scope.operands.empty()) {
    out += ".PP\n\\fIArguments:\\fR\n";
    roffEntries(out, scope.operands);
  }
  out += ".PP\n\\fIOptions:\\fR\n";
  roffEntries(out, scope.options);
}

// Changes ASCII letters only, which leaves the bytes of UTF-8 characters whole.
std::string upper(std::string text) {
  for (char &c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string manPage(const Document &doc) {
  std::string out = ".\\\" Generated from the declarations of the tool; edit those instead.\n";
  out += ".TH " + roffQuotedArgument(upper(doc.prog)) + " 1 \"\" " +
         roffQuotedArgument(doc.version.empty() ? doc.prog : doc.prog + " " + doc.version) +
         " \"User Commands\"\n";
  // roff() puts its two-character guard in front, and substr(2) removes it here because the
  // summary continues a line that already has one.
  out += ".SH NAME\n" + roff(doc.prog) + (doc.summary.empty() ? "" : " \\- " + roff(doc.summary).substr(2)) + "\n";
  // .nf turns filling off, so the usage is not rewrapped.
  out += ".SH SYNOPSIS\n.nf\n" + roff(doc.top.usage) + "\n.fi\n";
  if (!doc.description.empty()) {
    out += ".SH DESCRIPTION\n";
    for (std::size_t k = 0; k < doc.description.size(); ++k)
      out += (k ? ".PP\n" : "") + roff(doc.description[k]) + "\n";
  }
  if (!doc.top.operands.empty()) {
    out += ".SH ARGUMENTS\n";
    roffEntries(out, doc.top.operands);
  }
  out += ".SH OPTIONS\n";
  roffEntries(out, doc.top.options);
  if (!doc.commands.empty()) {
    out += ".SH COMMANDS\n";
    for (const Document::Command &command : doc.commands) {
      out += ".SS " + roffQuotedArgument(command.name) + "\n";
      if (!command.description.empty()) out += roff(command.description) + "\n";
      // Without a model there is no usage and no entry to write, only the heading and description
      // above.
      if (!command.declared) continue;
      out += ".PP\n.nf\n" + roff(command.scope.usage) + "\n.fi\n";
      roffScope(out, command.scope);
    }
  }
  if (!doc.epilog.empty()) {
    out += ".SH NOTES\n";
    for (std::size_t k = 0; k < doc.epilog.size(); ++k)
      out += (k ? ".PP\n" : "") + roff(doc.epilog[k]) + "\n";
  }
  return out;
}

// ---- Markdown ------------------------------------------------------------------------

// Every ASCII punctuation character may be escaped by a backslash: those
// that mark anything up anywhere in a line are.
std::string markdown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_[]<>|~&#!").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  // A line that starts like a list item, a heading or a rule.
  if (!out.empty() && std::string_view("-+=").find(out[0]) != std::string_view::npos)
    out.insert(0, "\\");
  // "1. Sort" would open a numbered list, so it becomes "1\. Sort". A text of digits alone finds
  // no other character and is left as it is, and one that starts otherwise gives 0.
  std::size_t digits = out.find_first_not_of("0123456789");
  if (digits > 0 && digits != std::string::npos && (out[digits] == '.' || out[digits] == ')'))
    out.insert(digits, "\\");
  return out;
}

// The length of the longest unbroken row of c, 2 for "a``b`" and a backtick. The fences below are
// made one longer than this.
std::size_t longestRun(std::string_view text, char c) {
  std::size_t longest = 0, run = 0;
  for (char x : text) {
    run = x == c ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// A code span takes its text literally, whatever backticks it holds.
std::string codeSpan(std::string_view text) {
  std::string fence(longestRun(text, '`') + 1, '`');
  // A backtick at either end would merge with the fence, and a space in front could be stripped.
  // One space is added on both sides, which a Markdown reader takes off again.
  bool pad = !text.empty() && (text.front() == '`' || text.back() == '`' || text.front() == ' ');
  return fence + (pad ? " " : "") + std::string(text) + (pad ? " " : "") + fence;
}

std::string codeBlock(std::string_view text) {
  // A fenced block needs at least three backticks, and more when the text itself holds a row of
  // three or longer.
  std::string fence(std::max<std::size_t>(3, longestRun(text, '`') + 1), '`');
  return fence + "\n" + std::string(text) + "\n" + fence + "\n";
}

void markdownEntries(std::string &out, const std::vector<DocEntry> &entries) {
  for (const DocEntry &entry : entries) {
    std::vector<std::string> parts;
    // Each part is escaped before joining, so the entry fits on one list line after its label.
    for (const std::string &part : sentencesOf(entry)) parts.push_back(markdown(part));
    out += "- " + codeSpan(entry.label) + (parts.empty() ? "" : ": " + joinedWith(parts, " ")) + "\n";
  }
}

// The heading is the run of '#' for the level: "##" for the top level, "####" for a command, whose
// own heading is "###".
void markdownScope(std::string &out, const DocScope &scope, const std::string &heading) {
  if (!scope.operands.empty()) {
    out += "\n" + heading + " Arguments\n\n";
    markdownEntries(out, scope.operands);
  }
  out += "\n" + heading + " Options\n\n";
  markdownEntries(out, scope.options);
}

std::string markdownPage(const Document &doc) {
  std::string out = "# " + markdown(doc.prog) + "\n";
  if (!doc.version.empty()) out += "\n" + markdown("Version " + doc.version) + "\n";
  for (const std::string &paragraph : doc.description) out += "\n" + markdown(paragraph) + "\n";
  out += "\n## Usage\n\n" + codeBlock(doc.top.usage);
  markdownScope(out, doc.top, "##");
  if (!doc.commands.empty()) {
    out += "\n## Commands\n";
    for (const Document::Command &command : doc.commands) {
      out += "\n### " + codeSpan(command.name) + "\n";
      if (!command.description.empty()) out += "\n" + markdown(command.description) + "\n";
      if (!command.declared) continue;
      out += "\n" + codeBlock(command.scope.usage);
      markdownScope(out, command.scope, "####");
    }
  }
  for (const std::string &paragraph : doc.epilog) out += "\n" + markdown(paragraph) + "\n";
  return out;
}

// ---- Rd --------------------------------------------------------------------------------

// The same escapes hold in text, in \code and in \preformatted: a
// backslash, a comment's '%' and both braces.
std::string rd(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

// A line that starts with '#' could be read as a conditional: text lines
// start after a space.
std::string rdLine(std::string_view text) {
  std::string out = rd(text);
  return !out.empty() && out[0] == '#' ? " " + out : out;
}

void rdEntries(std::string &out, const std::vector<DocEntry> &entries) {
  out += "\\describe{\n";
  for (const DocEntry &entry : entries) {
    // An entry's paragraphs are run together into one here, with the notes as its last sentences.
    std::vector<std::string> parts = sentencesOf(entry);
    out += "\\item{\\code{" + rd(entry.label) + "}}{" + rd(joinedWith(parts, " ")) + "}\n";
  }
  out += "}\n";
}

bool ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string rdPage(const Document &doc) {
  // The body is built first because the line that declares the encoding depends on what it holds,
  // yet has to come before it.
  std::string body;
  body += "\\name{" + rd(doc.prog) + "}\n\\alias{" + rd(doc.prog) + "}\n";
  std::string title = doc.summary.empty() ? "The " + doc.prog + " command" : doc.summary;
  // Rd titles are written without a closing full stop. The title is never empty at this point, so
  // back() has a character to read.
  if (title.back() == '.') title.pop_back();
  // Tested again after the stop is gone: a summary of "." alone would leave an empty title, and
  // the stock one takes its place.
  if (title.find_first_not_of(' ') == std::string::npos) title = "The " + doc.prog + " command";
  body += "\\title{" + rd(title) + "}\n";
  body += "\\description{\n";
  if (doc.description.empty()) body += rdLine("Usage and options of the command " + doc.prog + ".") + "\n";
  for (std::size_t k = 0; k < doc.description.size(); ++k)
    body += (k ? "\n" : "") + rdLine(doc.description[k]) + "\n";
  body += "}\n";
  body += "\\section{Usage}{\n\\preformatted{" + rd(doc.top.usage) + "}\n}\n";
  if (!doc.top.operands.empty()) {
    body += "\\section{Arguments}{\n";
    rdEntries(body, doc.top.operands);
    body += "}\n";
  }
  body += "\\section{Options}{\n";
  rdEntries(body, doc.top.options);
  body += "}\n";
  if (!doc.commands.empty()) {
    body += "\\section{Commands}{\n";
    for (const Document::Command &command : doc.commands) {
      // \subsection nests inside \section, so each brace opened here is closed before the next
      // command starts.
      body += "\\subsection{" + rd(command.name) + "}{\n";
      if (!command.description.empty()) body += rdLine(command.description) + "\n";
      if (command.declared) {
        body += "\\preformatted{" + rd(command.scope.usage) + "}\n";
        if (!command.scope.operands.empty()) {
          body += "Arguments:\n";
          rdEntries(body, command.scope.operands);
        }
        body += "Options:\n";
        rdEntries(body, command.scope.options);
      }
      body += "}\n";
    }
    body += "}\n";
  }
  if (!doc.version.empty()) body += "\\section{Version}{\n" + rdLine(doc.version) + "\n}\n";
  if (!doc.epilog.empty()) {
    body += "\\note{\n";
    for (std::size_t k = 0; k < doc.epilog.size(); ++k)
      body += (k ? "\n" : "") + rdLine(doc.epilog[k]) + "\n";
    body += "}\n";
  }
  std::string out = "% Generated from the declarations of the tool; edit those instead.\n";
  // Rd needs its encoding named once a byte outside ASCII appears; a plain ASCII page goes without
  // the line.
  if (!ascii(body)) out += "\\encoding{UTF-8}\n";
  return out + body;
}

}  // namespace

// Names match exactly, in lower case. On any other name the result is false and format keeps the
// value it had.
bool docFormatNamed(std::string_view name, DocFormat &format) noexcept {
  if (name == "man") {
    format = DocFormat::Man;
  } else if (name == "md") {
    format = DocFormat::Markdown;
  } else if (name == "rd") {
    format = DocFormat::Rd;
  } else {
    return false;
  }
  return true;
}

std::string documentation(const Model &model, const std::vector<DocCommand> &commands,
                          DocFormat format) {
  Document doc = documentOf(model, commands);
  switch (format) {
    case DocFormat::Man: return manPage(doc);
    case DocFormat::Markdown: return markdownPage(doc);
    case DocFormat::Rd: return rdPage(doc);
  }
  // Reached only by a value that none of the cases names, and gives an empty page.
  return {};
}

}  // namespace tolvex
