// The usage line, the complaint after a mistake and the help page, laid out
// from a declaration model at a given width in columns.
#ifndef TOLVEXUTILS_HELP_PAGE_H
#define TOLVEXUTILS_HELP_PAGE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace tolvex {

// Widths outside 1..1000 are taken as the nearest of the two: no page is
// wider than a thousand columns, so that the arithmetic stays in range.
std::size_t pageWidth(long long width) noexcept;

// One piece per entry in declared order, so that wrapping never splits an
// entry from its values ("[--mode|-m VALUE]"). The members of a one_of
// group share the place of the first one ("(--json | --csv)"), then those
// of an exclusive group ("[-q | -v]"), an entry of two groups in the first;
// a tool's command word is shown as required.
struct UsagePiece {
  std::string text;
  bool operand = false;  // a group counts as one when all its members are
  // A required option, or a group of which one is required: a folded line
  // keeps it.
  bool required = false;
};
std::vector<UsagePiece> usagePiecesOf(const Model &model);

// "Usage: PROG" and every piece on one line.
std::string usageLineOf(const Model &model);

// The usage line wrapped at `width`, breaking only between pieces, the
// continuation lines indented under the first piece. A line that would take
// more than three lines keeps what is required ("-c COLUMN", "(--json |
// --csv)"), names the other options "[OPTIONS]" and keeps the operands.
std::vector<std::string> usageLines(const Model &model, long long width);

// The usage lines and "Try 'PROG --help' for more information.".
std::vector<std::string> complaintLines(const Model &model, long long width);

// The whole page: usage, description, arguments or commands, options with
// the built-in help and version rows, each declared section under its own
// heading, and the epilog. Entries are listed in the model's listed() order.
std::vector<std::string> helpPage(const Model &model, long long width);

// An entry as its row on the help page names it: "-o, --out VALUE", "FILES...".
std::string entryLabel(const Model &model, EntryId id);

// The options the parser answers itself where the model does not declare
// them, as a page lists them: "-h, --help" (or the one not declared), and
// "-V, --version" (or "--version" beside a declared -V) when the model
// declares a version. Empty when there are none.
std::string helpOptionsLabel(const Model &model);
std::string versionOptionsLabel(const Model &model);

// `parts` with `between` between each two.
std::string joinedWith(const std::vector<std::string> &parts, std::string_view between);

// `text` as lines of at most `width` columns, as R's strwrap(width + 1)
// wraps it: paragraphs apart by a blank line are wrapped each on its own
// with the blank line kept, words are split at spaces, tabs and line
// feeds, runs of white space shrink to one space but for the two after a
// sentence's end.
std::vector<std::string> wrapParagraphs(std::string_view text, std::size_t width);

// A choice as typed, or quoted as R prints a string where the bare text
// would vanish or run into its neighbours: empty, white space, control
// characters, quotes, commas, backslashes.
std::string shownChoice(std::string_view choice);

// The choices as a page lists them, each as shownChoice() shows it.
std::string shownChoices(const std::vector<std::string> &choices);

}  // namespace tolvex

#endif
