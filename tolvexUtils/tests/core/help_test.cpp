// The layout of the usage line, the complaint and the help page from a
// declaration model, without R: tables of declarations with the lines each
// must give at a width, then the measures and wrapping they rest on.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "help_page.h"
#include "model.h"
#include "text_width.h"

namespace {

using Lines = std::vector<std::string>;

// Tallies the checks for the whole run. A failed check is printed and the run goes on, so one run
// shows every mismatch, and passed plus failed equals the number of expect calls. One Report is
// handed by reference through all the check functions, and main turns its failed count into the
// exit status.
struct Report {
  int passed = 0, failed = 0;

  // The detail is an ordinary argument, so callers build it even for a check that passes; it is
  // printed only on failure and only when not empty.
  void expect(bool ok, const std::string &title, const std::string &detail = "") {
    if (ok) {
      ++passed;
      return;
    }
    ++failed;
    std::printf("FAIL %s\n", title.c_str());
    if (!detail.empty()) std::printf("    %s\n", detail.c_str());
  }
};

// Each line is set between bars, so that trailing spaces and empty lines can be seen in a failure
// message. Every entry starts with a newline, which puts the first one below the "got:" or
// "wanted:" label; an empty list adds nothing after the label.
std::string shown(const Lines &lines) {
  std::string out;
  for (const std::string &line : lines) out += "\n    |" + line + "|";
  return out;
}

// The two lists must agree in number, order and every byte, so a stray trailing space or an extra
// blank line fails the check. Both lists are printed in full on failure, as nothing here points to
// the first line that differs.
void expectLines(Report &report, const std::string &title, const Lines &got,
                 const Lines &wanted) {
  report.expect(got == wanted, title, "got:" + shown(got) + "\n  wanted:" + shown(wanted));
}

// ---- Declarations made short -------------------------------------------------------

tolvex::DefaultInput defaultOf(tolvex::ValueType type, std::vector<std::string> texts,
                               std::vector<std::string> shown) {
  tolvex::DefaultInput input;
  input.type = type;
  input.texts = std::move(texts);
  // Keeps one flag for each text, all false. The count is read from input.texts, not from the
  // parameter, which has been moved from by now.
  input.missing.assign(input.texts.size(), false);
  input.shown = std::move(shown);
  return input;
}

// Each bound is given twice, as a number and as the text to show, and nothing here checks that the
// two agree. A caller has to keep them in step, as in rangeOf(1, 9, "1", "9"), whose page reads
// "between 1 and 9".
tolvex::RangeInput rangeOf(double low, double high, const char *lowShown,
                           const char *highShown) {
  tolvex::RangeInput input;
  input.low = low;
  input.high = high;
  input.lowShown = lowShown;
  input.highShown = highShown;
  return input;
}

// The two texts hold declarations separated by spaces, with names joined by | and an optional
// count after a colon: "-m|--mode:1" is one option with one value. Most cases leave prog out,
// which is why their expected usage starts with "Usage: tool".
tolvex::DeclarationInput declared(const char *required, const char *optional,
                                  const char *prog = "tool") {
  tolvex::DeclarationInput input;
  input.required = required;
  input.optional = optional;
  input.prog = prog;
  return input;
}

// Takes the declaration by value and returns it with the help added, so it can wrap a call to
// declared directly. Entries are appended in the order given and help already present stays. The
// names are not checked against the declaration here.
tolvex::DeclarationInput withHelp(tolvex::DeclarationInput input,
                                  std::vector<std::pair<std::string, std::string>> help) {
  for (auto &item : help) input.help.emplace_back(item.first, item.second);
  return input;
}

// One declaration, the width to lay it out at, and the complete page expected. The title names the
// case in the failure message, so it should be unique enough to find the case by.
struct PageCase {
  const char *title;
  tolvex::DeclarationInput input;
  long long width;
  Lines page;
};

// ---- Whole pages -------------------------------------------------------------------

std::vector<PageCase> pageCases() {
  std::vector<PageCase> cases;

  {
    // At width 40 the first paragraph breaks after "be": that line has 34 columns, and " wrapped."
    // would make it 43. Descriptions start at column 17 under both headings: two of indent, 13 for
    // "-v, --verbose" and two of gap, so the shorter FILE is padded to the same column.
    auto input = withHelp(declared("file", "-v|--verbose", "mytool"),
                          {{"file", "input"}, {"-v", "say more"}});
    input.description = "First paragraph, long enough to be wrapped.\n\nSecond one.";
    // The middle line holds only spaces and still separates two paragraphs; the page must show it
    // as an empty line, without the spaces.
    input.epilog = "Exit status is 0 on success.\n  \nReport bugs to the author.";
    cases.push_back({"paragraphs wrapped each on its own, the blank line kept", input, 40,
                     {"Usage: mytool FILE [-v|--verbose]", "", "First paragraph, long enough to be",
                      "wrapped.", "", "Second one.", "", "Arguments:", "  FILE           input", "",
                      "Options:", "  -v, --verbose  say more",
                      "  -h, --help     show this help and exit", "",
                      "Exit status is 0 on success.", "", "Report bugs to the author."}});
  }
  {
    // Notes in their order: required, the group of default, choices and
    // range, the variable; choices quoted where bare text would blur.
    auto input = withHelp(declared("--need:1", "-m|--mode:1 -n:1 --token:1"),
                          {{"-m", "how"}, {"--token", "API token"}});
    input.defaults.emplace_back(
        "-m", defaultOf(tolvex::ValueType::Text, {"fast"}, {"\"fast\""}));
    // The space, the empty text, the comma and the tab each force quotes, while "fast" and the
    // accented word stay bare. An unquoted comma would read as the separator between two choices.
    // checkChoices tries the same rule one text at a time.
    input.choices.push_back({"-m", {true, {"fast", "a b", "", "x,y", "\t", "caf\xc3\xa9"}}});
    input.defaults.emplace_back("-n", defaultOf(tolvex::ValueType::Integer, {"2"}, {"2"}));
    input.ranges.emplace_back("-n", rangeOf(1, 9, "1", "9"));
    input.env.emplace_back("--token", std::string("TOOL_TOKEN"));
    // Setting a version is what brings in the "-V, --version" row; the cases that leave it unset
    // expect no such row.
    input.version = "1.0";
    // The width of 200 keeps every row whole. The --mode row takes 85 columns, 20 up to the
    // description and 65 for the text and its notes, so it would wrap at 80.
    cases.push_back(
        {"required, default, choices, range and variable notes", input, 200,
         {"Usage: tool --need VALUE [-m|--mode VALUE] [-n VALUE] [--token VALUE]", "",
          "Options:", "  --need VALUE      (required)",
          "  -m, --mode VALUE  how (default: \"fast\"; one of: fast, \"a b\", \"\", \"x,y\", "
          "\"\\t\", caf\xc3\xa9)",
          "  -n VALUE          (default: 2; between 1 and 9)",
          "  --token VALUE     API token [env: TOOL_TOKEN]",
          "  -h, --help        show this help and exit",
          "  -V, --version     show the version and exit"}});
  }
  {
    // A narrow page: descriptions wrap under their column, at least ten
    // columns wide; a label too wide for the column stands alone.
    auto input = withHelp(declared("", "-q --a-rather-long-option-name:1"),
                          {{"-q", "print less than usual"},
                           {"--a-rather-long-option-name", "one two"}});
    // The column for descriptions comes from "-h, --help": 2 + 10 + 2 = 14, which leaves 24 - 14 =
    // 10 columns, just enough for "print less". The long label does not widen that column; its
    // description starts on the next line at column 14. In the usage line the long option runs
    // past the width, as a piece is not split.
    cases.push_back({"a narrow page wraps descriptions under their column", input, 24,
                     {"Usage: tool [-q]", "            [--a-rather-long-option-name VALUE]", "",
                      "Options:", "  -q          print less", "              than usual",
                      "  --a-rather-long-option-name VALUE", "              one two",
                      "  -h, --help  show this", "              help and", "              exit"}});
  }
  {
    // The help names the script declares are its own; -V goes with a
    // declared -V.
    auto input = withHelp(declared("", "-h|--host:1 -V|--verbose"), {{"-h", "server"}});
    // The version has to be set for this case to reach the -V rule. With -h and -V taken by the
    // script, the built-in rows keep just --help and --version, and both still appear.
    input.version = "2.0";
    cases.push_back({"built-in rows leave out the names the script declares", input, 80,
                     {"Usage: tool [-h|--host VALUE] [-V|--verbose]", "", "Options:",
                      "  -h, --host VALUE  server", "  -V, --verbose",
                      "  --help            show this help and exit",
                      "  --version         show the version and exit"}});
  }
  {
    // Placeholders, repeated values and operands by how many they take.
    tolvex::DeclarationInput input = declared("src:+ pair:2", "--out|-o:1 -n:5 --color:? -i:*");
    // The placeholder is keyed by "--out", the name written first. The usage keeps the written
    // order, "--out|-o", while the row under Options puts the short name first, "-o, --out".
    input.metavar.emplace_back("--out", std::string("FILE"));
    input.help.emplace_back("-i", std::string("include"));
    cases.push_back({"labels of operands and options with their values", input, 80,
                     {"Usage: tool SRC... PAIR PAIR [--out|-o FILE] [-n VALUE1 ... VALUE5]",
                      "            [--color[=VALUE]] [-i [VALUE...]]", "", "Arguments:",
                      "  SRC...", "  PAIR (2 values)", "", "Options:", "  -o, --out FILE",
                      "  -n VALUE1 ... VALUE5", "  --color[=VALUE]",
                      "  -i [VALUE...]         include",
                      "  -h, --help            show this help and exit"}});
  }
  {
    // Both operands are declared as optional, yet the expected usage shows COMMAND without
    // brackets and [ARGS...] with them. The difference rests on input.commands being filled below.
    tolvex::DeclarationInput input = declared("", "-v command rest:...");
    input.metavar.emplace_back("command", std::string("COMMAND"));
    input.metavar.emplace_back("rest", std::string("ARGS"));
    input.help.emplace_back("-v", std::string("say more"));
    // The expected page has a "Commands:" heading and no "Arguments:" one. The commands share the
    // description column with the options: "help COMMAND" is 12 wide, so descriptions start at 2 +
    // 12 + 2 = 16 under both headings.
    input.commands = {{"sum", "add them"}, {"help COMMAND", "show the help of a command"}};
    cases.push_back({"a tool lists its commands, its command word required", input, 80,
                     {"Usage: tool [-v] COMMAND [ARGS...]", "", "Commands:",
                      "  sum           add them", "  help COMMAND  show the help of a command", "",
                      "Options:", "  -v            say more",
                      "  -h, --help    show this help and exit"}});
  }
  {
    // Entries in declared order under each heading, the default ones
    // first; a section named as a default heading joins it.
    tolvex::DeclarationInput input = withHelp(declared("file", "-z -a:1 --old:1 -q"),
                                              {{"-z", "last letter"}, {"-q", "quiet"}});
    // Sections affect the page and not the usage line, which keeps the order of the declaration
    // text. Naming "Options" for -q must not produce a second heading of that name; the expected
    // page lists -q there ahead of -z and --old. FILE and -a move to "Input", so no "Arguments:"
    // heading is left.
    input.section = {{"file", std::string("Input")},
                     {"-a", std::string("Input")},
                     {"-q", std::string("Options")},
                     {"-z", std::nullopt}};
    input.deprecated = {{"--old", std::string("use -a instead")}};
    input.metavar.emplace_back("-a", std::string("A"));
    cases.push_back({"sections in declared order, a deprecation noted", input, 80,
                     {"Usage: tool FILE [-z] [-a A] [--old VALUE] [-q]", "", "Options:",
                      "  -q           quiet", "  -z           last letter",
                      "  --old VALUE  (deprecated: use -a instead)",
                      "  -h, --help   show this help and exit", "", "Input:", "  FILE",
                      "  -a A"}});
  }
  {
    tolvex::DeclarationInput input = declared("", "--x:1");
    // An empty reason still marks the option as deprecated, but the note drops the colon:
    // "(deprecated)", against "(deprecated: use -a instead)" in the case above.
    input.deprecated = {{"--x", std::string()}};
    cases.push_back({"a deprecation without a reason", input, 80,
                     {"Usage: tool [--x VALUE]", "", "Options:", "  --x VALUE   (deprecated)",
                      "  -h, --help  show this help and exit"}});
  }
  return cases;
}

// ---- Usage lines -------------------------------------------------------------------

struct UsageCase {
  const char *title;
  tolvex::DeclarationInput input;
  long long width;
  // What usageLines must return, one string for each line, continuation indent included.
  Lines lines;
};

// Each inner list is one group whose members exclude each other, shown as [-q | -v]. A member is
// named by one of its names, and a pair such as --[no-]color can be named by --no-color.
tolvex::DeclarationInput grouped(const char *required, const char *optional,
                                 std::vector<std::vector<std::string>> groups) {
  tolvex::DeclarationInput input = declared(required, optional);
  input.exclusive = std::move(groups);
  return input;
}

// Builds groups of which one member is required, shown in parentheses as (--json | --csv). The
// exclusive groups default to none, so only the case that mixes both kinds has to pass them.
tolvex::DeclarationInput oneOf(const char *required, const char *optional,
                               std::vector<std::vector<std::string>> groups,
                               std::vector<std::vector<std::string>> exclusive = {}) {
  tolvex::DeclarationInput input = declared(required, optional);
  input.oneOf = std::move(groups);
  input.exclusive = std::move(exclusive);
  return input;
}

// Builds "--option-01:1 --option-02:1" and so on up to count, separated by single spaces with none
// at the start; a count of zero gives an empty text. Numbers are padded to two digits, and those
// from 100 on are written in full.
std::string manyOptions(int count) {
  std::string text;
  // Large enough for any positive int: ten characters for " --option-", at most ten digits, two
  // for ":1" and the closing null make 23.
  char name[32];
  for (int k = 1; k <= count; ++k) {
    std::snprintf(name, sizeof name, "%s--option-%02d:1", k > 1 ? " " : "", k);
    text += name;
  }
  return text;
}

std::vector<UsageCase> usageCases() {
  // Twelve options are enough to fold the usage at 80 columns. Each piece, such as "[--option-01
  // VALUE]", takes 19 columns, and after the indent of 12 only three fit on a line, so the whole
  // would need more than three lines.
  std::string many = manyOptions(12);
  // The temporary strings whose c_str() is passed below live until the end of this return
  // statement, so they outlast the calls that read them. In the 14-column case "Usage: " takes 7,
  // the program 2, a space 1 and the operand 4, which fills the line exactly; counted in bytes it
  // would be 17.
  return {
      {"a group shares the place of its first member", grouped("file", "-q -v --out:1",
                                                               {{"-v", "-q"}}),
       80, {"Usage: tool FILE [-q | -v] [--out VALUE]"}},
      {"a member of two groups shows in the first",
       grouped("", "-a -b -c", {{"-a", "-b"}, {"-b", "-c"}}), 80, {"Usage: tool [-a | -b] [-c]"}},
      {"a pair in a group keeps its written name",
       grouped("", "--[no-]color -m:1 --plain", {{"--no-color", "--plain"}}), 80,
       {"Usage: tool [--[no-]color | --plain] [-m VALUE]"}},
      {"three lines are shown whole", declared("file", "--alpha:1 --beta:1"), 30,
       {"Usage: tool FILE", "            [--alpha VALUE]", "            [--beta VALUE]"}},
      {"more than three lines show [OPTIONS] and the operands",
       declared("src:+ dest", many.c_str()), 80, {"Usage: tool [OPTIONS] SRC... DEST"}},
      {"one of a group shows as required",
       oneOf("file", "-v --json --csv", {{"--json", "--csv"}}), 80,
       {"Usage: tool FILE [-v] (--json | --csv)"}},
      {"a member of a one_of and an exclusive group shows in the one_of one",
       oneOf("", "-q --json --csv -v", {{"--csv", "--json"}}, {{"-q", "--json"}, {"-q", "-v"}}),
       80, {"Usage: tool [-q | -v] (--json | --csv)"}},
      {"a folded line keeps the required options and groups",
       oneOf("file -c|--column:1", (many + " --json --csv").c_str(), {{"--json", "--csv"}}), 80,
       {"Usage: tool -c|--column VALUE (--json | --csv) [OPTIONS] FILE"}},
      {"[OPTIONS] with an optional operand",
       declared("input", (many + " output").c_str()), 40,
       {"Usage: tool [OPTIONS] INPUT [OUTPUT]"}},
      {"a head wider than half the page indents by four",
       declared("file", "--alpha:1", "a-very-long-program-name"), 40,
       {"Usage: a-very-long-program-name FILE", "    [--alpha VALUE]"}},
      {"at one column every piece has its own line, the head alone",
       declared("a", "-b"), 1, {"Usage: tool", "    A", "    [-b]"}},
      // Measured in bytes, the operand would not fit beside the head.
      {"wide characters take two columns",
       declared("\xe4\xb8\xad\xe6\x96\x87", "-v", "\xe4\xb8\xad"), 14,
       {"Usage: \xe4\xb8\xad \xe4\xb8\xad\xe6\x96\x87", "    [-v]"}},
  };
}

// ---- Measures, wrapping, quoting ---------------------------------------------------

void checkWidths(Report &report) {
  struct WidthCase {
    const char *text;
    std::size_t width;
  };
  // A single invalid sequence makes the whole text count in bytes, not just the bad part: an
  // accented letter followed by \xff gives 3, where counting the letter as one column would give
  // 2. The cases from "overlong" on are byte patterns that strict UTF-8 rejects although they look
  // like multi-byte sequences.
  const WidthCase cases[] = {
      {"", 0},
      {"plain", 5},
      {"\xe4\xb8\xad\xe6\x96\x87", 4},           // wide
      {"\xef\xbc\xa1", 2},                       // fullwidth A
      {"\xf0\x9f\x98\x80", 2},                   // an emoji
      {"e\xcc\x81t\xc3\xa9", 3},                 // a combining accent takes none
      {"a\xe2\x80\x8b" "b", 2},                  // zero-width space
      {"tab\there\n", 7},                        // control characters take none
      {"\xc3\xa9\xff", 3},                       // invalid: bytes
      {"\xc0\xaf", 2},                           // overlong
      {"\xed\xa0\x80", 3},                       // a surrogate
      {"\xf4\x90\x80\x80", 4},                   // past U+10FFFF
      {"\xe4\xb8", 2},                           // cut short
  };
  for (const WidthCase &c : cases) {
    std::size_t got = tolvex::displayWidth(c.text);
    report.expect(got == c.width, std::string("width of '") + c.text + "'",
                  "got " + std::to_string(got) + ", wanted " + std::to_string(c.width));
  }
}

void checkWrapping(Report &report) {
  struct WrapCase {
    const char *text;
    std::size_t width;
    Lines lines;
  };
  // "one two" is 7 columns, so it splits at 6 and stays whole at 7. Runs of spaces shrink to one,
  // except after a sentence end, where two or more become two; a closing bracket or quote may
  // follow the stop, and the next word need not be a capital. A word wider than the line is left
  // whole. A single newline counts as a space, blank lines at the start are each kept, and blank
  // text gives one empty line, not an empty list.
  const std::vector<WrapCase> cases = {
      {"", 10, {""}},
      {"   ", 10, {""}},
      {"one two three", 6, {"one", "two", "three"}},
      {"one two three", 7, {"one two", "three"}},
      {"  lead and  double   spaces ", 40, {"lead and double spaces"}},
      {"End.  Next one.   Third.", 40, {"End.  Next one.  Third."}},
      {"no.  end", 40, {"no.  end"}},
      {"no  end", 40, {"no end"}},
      {"Why?  Yes!)  Quote.'  x", 40, {"Why?  Yes!)  Quote.'  x"}},
      // A sentence's second space neither ends a line nor starts one.
      {"End.  Next", 4, {"End.", "Next"}},
      {"End.  Next", 5, {"End.", "Next"}},
      {"tab\there\nand line", 40, {"tab here and line"}},
      {"a verylongword b", 3, {"a", "verylongword", "b"}},
      {"p1\n\np2\n \t\np3", 40, {"p1", "", "p2", "", "p3"}},
      {"\n\nafter", 40, {"", "", "after"}},
      {"\xe4\xb8\xad\xe6\x96\x87 \xe4\xb8\xad\xe6\x96\x87", 5,
       {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"}},
      // Bytes that are not UTF-8 pass unchanged, measured as bytes.
      {"caf\xe9 caf\xe9", 8, {"caf\xe9", "caf\xe9"}},
  };
  for (const WrapCase &c : cases)
    expectLines(report, std::string("wrapping '") + c.text + "' at " + std::to_string(c.width),
                tolvex::wrapParagraphs(c.text, c.width), c.lines);
}

void checkChoices(Report &report) {
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"fast", "fast"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"x,y", "\"x,y\""},
      {"it's", "\"it's\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\t\n\x01\x7f", "\"\\t\\n\\001\\177\""},
      {"\xc2\x85", "\"\\u0085\""},
      {"caf\xe9", "\"caf\\xe9\""},
      {"\xe3\x80\x80", "\"\xe3\x80\x80\""},
  };
  for (const auto &c : cases) {
    // Held as a std::string so that the comparison below is by content; two const char pointers
    // would compare by address.
    std::string got = tolvex::shownChoice(c.first);
    report.expect(got == c.second, std::string("choice '") + c.first + "'",
                  "got " + got + ", wanted " + c.second);
  }
}

// Any width gives a page: out of range it is the nearest of 1 and 1000.
void checkWidthsOutOfRange(Report &report) {
  // One model serves every check in this function, since the width is given at layout and not at
  // build. The option has a description of several words, so the pages at 1 and at 1000 differ and
  // the comparisons mean something.
  auto model = tolvex::Model::build(
      withHelp(declared("file", "-v:1"), {{"-v", "a description of some words"}}));
  // The pages are compared with each other, not with written-out lines, so this proves the
  // clamping and not the layout at one column. LLONG_MIN is there to catch arithmetic on the width
  // done before it is brought into range.
  report.expect(tolvex::helpPage(*model, LLONG_MIN) == tolvex::helpPage(*model, 1) &&
                    tolvex::helpPage(*model, 0) == tolvex::helpPage(*model, 1),
                "widths below one are one");
  report.expect(tolvex::helpPage(*model, LLONG_MAX) == tolvex::helpPage(*model, 1000),
                "widths above a thousand are a thousand");
  // The complaint is the usage followed by one line that points to --help, with the program name
  // repeated in it.
  Lines complaint = tolvex::complaintLines(*model, 80);
  expectLines(report, "the complaint", complaint,
              {"Usage: tool FILE [-v VALUE]", "Try 'tool --help' for more information."});
  // This call takes no width and returns a single string, here the same text as the first line of
  // the complaint.
  report.expect(tolvex::usageLineOf(*model) == "Usage: tool FILE [-v VALUE]",
                "the one-line usage");
}

// Ten thousand entries: the usage shows [OPTIONS], each entry has its row.
void checkLongDeclarations(Report &report) {
  // The first 99 names come from manyOptions and the loop below goes on from 100, so no name
  // occurs twice and the total is exactly 10000.
  tolvex::DeclarationInput input = declared("file", manyOptions(99).c_str());
  std::string text = input.optional;
  for (int k = 100; k <= 10000; ++k) text += " --option-" + std::to_string(k) + ":1";
  input.optional = text;
  // Only one entry gets a description; the others have rows made of their label alone.
  input.help.emplace_back("--option-01", std::string("first"));
  auto model = tolvex::Model::build(input);
  Lines page = tolvex::helpPage(*model, 80);
  report.expect(page.front() == "Usage: tool [OPTIONS] FILE", "ten thousand entries: usage",
                page.front());
  // Usage, blank, Arguments: and its row, blank, Options:, the entries, help.
  report.expect(page.size() == 1 + 3 + 2 + 10000 + 1, "ten thousand entries: one row each",
                std::to_string(page.size()) + " lines");
}

// Builds a new model for each case, so no case can affect another. Page cases go through helpPage
// and usage cases through usageLines, each at the width of its case.
void checkModels(Report &report) {
  for (const PageCase &c : pageCases()) {
    auto model = tolvex::Model::build(c.input);
    expectLines(report, c.title, tolvex::helpPage(*model, c.width), c.page);
  }
  for (const UsageCase &c : usageCases()) {
    auto model = tolvex::Model::build(c.input);
    expectLines(report, c.title, tolvex::usageLines(*model, c.width), c.lines);
  }
}

}  // namespace

// The checks share nothing but the report, so their order affects only the order of the messages.
int main() {
  Report report;
  checkModels(report);
  checkWidths(report);
  checkWrapping(report);
  checkChoices(report);
  checkWidthsOutOfRange(report);
  checkLongDeclarations(report);
  std::printf("%d passed, %d failed\n", report.passed, report.failed);
  // Returns 1 for any number of failures. The count itself would not do, as many systems keep only
  // eight bits of the status and 256 failures would read as success.
  return report.failed == 0 ? 0 : 1;
}
