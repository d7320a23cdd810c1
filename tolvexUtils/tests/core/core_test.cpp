// The parsing core on its own, without R: a table of command lines with the
// status, error line and values each must give, then the checks that do not
// fit a table (positions, dropped parses, out of memory, cost).
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "completion.h"
#include "checks.h"
#include "model.h"
#include "parser.h"
#include "usage_line.h"

using tolvex::Outcome;
using tolvex::Parser;
using tolvex::Status;

// ---- Allocation failures on demand -------------------------------------------

namespace {
// The number of allocations that succeed before one fails; -1 for never.
long allocationsBeforeFailure = -1;
}  // namespace

// Replaces the global allocator for the whole test program, so containers and strings inside the
// parser draw on the same count as the tests' own. With a limit of 2, the first call takes it to
// 1, the second to 0, and the third throws. Blocks taken straight from malloc, such as those of
// strdup, are not counted.
void *operator new(std::size_t size) {
  // Zero is tested before the decrement and stays zero, so once the limit is used up further
  // allocations keep failing until someone sets it back. Were it lowered past zero it would reach
  // -1, which means no limit, and one single allocation would fail instead of all that follow.
  if (allocationsBeforeFailure == 0) throw std::bad_alloc();
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  // malloc may answer a request for 0 bytes with null, while operator new must return a usable
  // pointer for it. Asking for 1 byte instead keeps null as the sign of real exhaustion, which
  // falls through to the throw below.
  if (void *block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// Blocks come from malloc in the operator new above, so they must go back through free. The array
// forms of new and delete forward to these by default and need no replacement.
void operator delete(void *block) noexcept { std::free(block); }
// The language lets a compiler call this form when it knows the size of the object. The size is
// not needed, since free finds it by itself, but both forms must release the same way.
void operator delete(void *block, std::size_t) noexcept { std::free(block); }

namespace {

// ---- Expectations --------------------------------------------------------------

struct Expect {
  // Written as a query writes it, dashes included, and it may be any alias of the entry. Rows use
  // this to check that "--out" and "-o" give the same answer.
  const char *name;
  // Kept apart from the values because an entry can be present with none: a flag, a bare "--color"
  // declared with ":?", or "--tags" declared with ":*" and followed by nothing.
  bool present;
  // In the order of the positions, which start at 1. The list is complete: checkExpect also asks
  // for the position after the last one and wants nothing there, so leaving out a trailing value
  // makes the row fail.
  std::vector<const char *> values;
};

// The entry may be declared and not given, or not declared at all, as "x" is in the row with empty
// texts. Both must answer the same way.
Expect absent(const char *name) { return {name, false, {}}; }
// Present without a value. The table uses it for real flags and also for options whose arity
// allows no value, where it proves that the following word was not swallowed.
Expect flag(const char *name) { return {name, true, {}}; }
// Present with exactly these values. An empty string in the list is a value of its own, as after
// "--out=", and differs from flag(), which wants null at position 1.
Expect has(const char *name, std::vector<const char *> values) {
  return {name, true, std::move(values)};
}

// One command line against one pair of specification texts. The row says what parse() must return
// and what the parser must answer afterwards, and checkCase compares the two.
struct Case {
  const char *title;
  const char *required;
  const char *optional;
  // The words after the program name; the first one is already an argument. An empty list is
  // passed on as an argument count of 0.
  std::vector<const char *> args;
  Status status;
  std::string errorLine;  // empty for Ok and Help
  // Rows for failed parses leave this empty, since ready() is checked for them in any case. When
  // it is filled, it is checked even if the status was wrong, so one failure report shows both the
  // status and the values.
  std::vector<Expect> expects;
};

// Short names that keep a table row readable. Status::NoMemory has none because no row can cause
// it; checkOutOfMemory covers it by limiting allocations.
const Status OK = Status::Ok;
const Status HELP = Status::Help;
// A mistake in the command line, which shows the usage, unlike BAD below, where the specification
// text itself is at fault and no usage can be built from it.
const Status USAGE = Status::Usage;
const Status BAD = Status::BadSpecification;

// The entry is quoted whole, with its aliases and its arity, not just the name at fault. For
// badSpec("--verbose|-v") the line ends in "--verbose|-v", although only "-v" was declared before.
std::string badSpec(const std::string &entry) {
  return "Error: invalid argument specification: " + entry;
}

// ---- The table ---------------------------------------------------------------------

const std::vector<Case> &cases() {
  // Built on the first call and kept until the program ends, so callers may hold references to its
  // rows. runTable makes that first call before any parse, while no allocation limit is set. The
  // order of the rows matters too, because one parser goes through them all and a later row may
  // test what an earlier one could have left behind.
  static const std::vector<Case> table = {
      // Specification texts that read.
      {"aliases, an operand and default arities", "input --out|-o:1",
       "-v|--verbose -n:+ rest:*", {"-v", "--out", "x.csv", "data.csv"}, OK, "",
       {has("input", {"data.csv"}), has("--out", {"x.csv"}), has("-o", {"x.csv"}),
        flag("-v"), flag("--verbose"), absent("-n"), absent("rest")}},
      {"any ASCII white space separates entries", " \t-a\n--bee:1\r\v\fop  ", "",
       {"-a", "--bee", "x", "y"}, OK, "",
       {flag("-a"), has("--bee", {"x"}), has("op", {"y"})}},
      {"nothing declared and nothing given", "", "", {}, OK, "", {absent("x")}},
      {"an arity as large as a 32-bit integer allows", "", "--many:2147483647", {}, OK,
       "", {absent("--many")}},
      {"operand aliases", "in|input", "", {"f.txt"}, OK, "",
       {has("in", {"f.txt"}), has("input", {"f.txt"})}},
      {"a short name is one UTF-8 character", "", "-v -\xc3\xa9:1",
       {"-v\xc3\xa9", "x"}, OK, "", {flag("-v"), has("-\xc3\xa9", {"x"})}},
      {"a byte that starts no UTF-8 sequence is a character of its own", "",
       "-\xe9 -v", {"-v\xe9"}, OK, "", {flag("-v"), flag("-\xe9")}},

      // Malformed specification texts: the first bad entry, no usage.
      {"empty alias at the end", "--a|", "", {}, BAD, badSpec("--a|"), {}},
      {"empty alias in the middle", "a||b", "", {}, BAD, badSpec("a||b"), {}},
      {"no name before the arity", ":1", "", {}, BAD, badSpec(":1"), {}},
      {"a dash alone", "-", "", {}, BAD, badSpec("-"), {}},
      {"two dashes alone", "", "--", {}, BAD, badSpec("--"), {}},
      {"unknown arity", "--x:q", "", {}, BAD, badSpec("--x:q"), {}},
      {"empty arity", "--x:", "", {}, BAD, badSpec("--x:"), {}},
      {"negative arity", "--x:-1", "", {}, BAD, badSpec("--x:-1"), {}},
      {"a second colon", "--x:1:2", "", {}, BAD, badSpec("--x:1:2"), {}},
      {"arity beyond 32 bits", "--x:2147483648", "", {}, BAD, badSpec("--x:2147483648"),
       {}},
      {"declared in both texts", "-v", "--verbose|-v", {}, BAD, badSpec("--verbose|-v"),
       {}},
      {"declared twice in one text", "a a", "", {}, BAD, badSpec("a"), {}},
      {"an alias repeating its entry's name", "-a|-a", "", {}, BAD, badSpec("-a|-a"), {}},
      {"operand of arity 0", "in:0", "", {}, BAD, badSpec("in:0"), {}},
      {"two unbounded operands", "a:+ b c:*", "", {}, BAD, badSpec("a:+"), {}},
      {"* and then an optional unbounded operand", "a:*", "b:+", {}, BAD, badSpec("a:*"), {}},
      {"an operand after a remainder", "rest:... b", "", {}, BAD, badSpec("rest:..."), {}},
      {"a remainder after an unbounded operand", "a:*", "rest:...", {}, BAD, badSpec("a:*"),
       {}},
      {"a remainder option", "", "--rest:...", {}, BAD, badSpec("--rest:..."), {}},
      {"a pair with values", "", "--[no-]grid:1", {}, BAD, badSpec("--[no-]grid:1"), {}},
      {"a pair with an optional value", "", "--[no-]grid:?", {}, BAD,
       badSpec("--[no-]grid:?"), {}},
      {"a pair without a word", "", "--[no-]", {}, BAD, badSpec("--[no-]"), {}},
      {"a name holding the pair mark inside is no pair", "", "-x--[no-]y:1",
       {"-x--[no-]y", "v"}, OK, "", {has("-x--[no-]y", {"v"})}},
      {"a pair clashing with a declared --no- option", "", "--no-grid --[no-]grid", {}, BAD,
       badSpec("--[no-]grid"), {}},
      {"a declared --no- option clashing with a pair", "", "--[no-]grid --no-grid", {}, BAD,
       badSpec("--no-grid"), {}},
      {"a pair declaring its positive name twice", "", "--grid|--[no-]grid", {}, BAD,
       badSpec("--grid|--[no-]grid"), {}},
      {"an equals sign in a long name", "--a=b", "", {}, BAD, badSpec("--a=b"), {}},
      {"an equals sign in an operand name", "a=b", "", {}, BAD, badSpec("a=b"), {}},
      {"an equals sign as a short name", "-=", "", {}, BAD, badSpec("-="), {}},
      {"option and operand names mixed", "", "-i|in", {}, BAD, badSpec("-i|in"), {}},
      {"the first malformed entry is reported", "-a=b --x:q", "", {}, BAD, badSpec("-a=b"),
       {}},
      {"the required text is read first", "--x:q", "-a=b", {}, BAD, badSpec("--x:q"), {}},
      {"a malformed text beats a help request", "-a=b", "", {"--help"}, BAD,
       badSpec("-a=b"), {}},

      // Long options.
      {"inline value", "", "--out:1", {"--out=x.csv"}, OK, "", {has("--out", {"x.csv"})}},
      {"empty inline value", "", "--out:1", {"--out="}, OK, "", {has("--out", {""})}},
      {"an inline value keeps later equals signs", "", "--out:1", {"--out=a=b"}, OK, "",
       {has("--out", {"a=b"})}},
      {"an inline value on a flag", "", "--verbose", {"--verbose=1"}, USAGE,
       "Error: option '--verbose' takes no value", {}},
      {"an empty inline value on a flag", "", "--verbose", {"--verbose="}, USAGE,
       "Error: option '--verbose' takes no value", {}},
      {"a fixed arity takes the next arguments whatever they look like", "",
       "--offset:1 --pair:2 --out:1 --last:1",
       {"--offset", "-3", "--pair", "-b", "--x", "--out", "--", "--last", "-h"}, OK, "",
       {has("--offset", {"-3"}), has("--pair", {"-b", "--x"}), has("--out", {"--"}),
        has("--last", {"-h"})}},
      // A word the parser would read as declared options is no value.
      {"a declared long option is no value", "", "--out:1 -v|--verbose", {"--out", "-v"},
       USAGE, "Error: option '--out' needs 1 value", {}},
      {"nor its long alias, with or without a value", "", "--out:1 -v|--verbose:?",
       {"--out", "--verbose=x"}, USAGE, "Error: option '--out' needs 1 value", {}},
      {"nor a cluster of declared flags", "", "--pair:2 -v -q", {"--pair", "a", "-vq"}, USAGE,
       "Error: option '--pair' needs 2 values", {}},
      {"nor a cluster ending in a valued option", "", "-o:1 -v -n:1", {"-o", "-vn3"}, USAGE,
       "Error: option '-o' needs 1 value", {}},
      {"a declared digit makes a negative number no value", "", "-o:1 -1", {"-o", "-1"},
       USAGE, "Error: option '-o' needs 1 value", {}},
      {"an inline value may name a declared option", "", "--out:1 -v", {"--out=-v"}, OK, "",
       {has("--out", {"-v"})}},
      {"undeclared words and negative numbers stay values", "", "--out:2 -v",
       {"--out", "-x", "-3", "-v"}, OK, "", {has("--out", {"-x", "-3"})}},
      {"an inline value is the first of a fixed arity", "", "--pair:2 op:*",
       {"--pair=a", "b", "c"}, OK, "", {has("--pair", {"a", "b"}), has("op", {"c"})}},
      {"a value missing at the end", "--out:1", "", {"--out"}, USAGE,
       "Error: option '--out' needs 1 value", {}},
      {"named as typed", "--out|-o:1", "", {"-o"}, USAGE,
       "Error: option '-o' needs 1 value", {}},
      {"counts agree in number", "", "--pair:2", {"--pair", "a"}, USAGE,
       "Error: option '--pair' needs 2 values", {}},
      {"an inline value still counts towards the arity", "", "--pair:2", {"--pair=a"},
       USAGE, "Error: option '--pair' needs 2 values", {}},
      {"unknown long option", "", "-v", {"--foo"}, USAGE, "Error: unknown option '--foo'",
       {}},
      {"unknown option with an inline value", "", "", {"--foo=1"}, USAGE,
       "Error: unknown option '--foo'", {}},
      {"long names are matched whole", "", "--verbose", {"--verb"}, USAGE,
       "Error: unknown option '--verb'\nDid you mean '--verbose'?", {}},

      // What an unknown option is taken to mean.
      {"a unique prefix is suggested", "", "--column:1 --verbose", {"--col=x"}, USAGE,
       "Error: unknown option '--col'\nDid you mean '--column'?", {}},
      {"a prefix of two names suggests both", "", "--column:1 --colour", {"--col"}, USAGE,
       "Error: unknown option '--col'\nDid you mean '--column' or '--colour'?", {}},
      {"every equally near name is suggested", "", "--omega-a --omega-c --omega-long",
       {"--omegax"}, USAGE,
       "Error: unknown option '--omegax'\nDid you mean '--omega-a' or '--omega-c'?", {}},
      {"three equally near names", "", "--tag --tab:1 --tan", {"--ta"}, USAGE,
       "Error: unknown option '--ta'\nDid you mean '--tag', '--tab' or '--tan'?", {}},
      {"a prefix of both names suggests both", "", "--omega-a --omega-c", {"--omega"}, USAGE,
       "Error: unknown option '--omega'\nDid you mean '--omega-a' or '--omega-c'?", {}},
      {"more than five equally near names are no suggestion", "",
       "--op1 --op2 --op3 --op4 --op5 --op6", {"--op"}, USAGE, "Error: unknown option '--op'",
       {}},
      {"five are all suggested", "", "--op1 --op2 --op3 --op4 --op5", {"--op"}, USAGE,
       "Error: unknown option '--op'\nDid you mean '--op1', '--op2', '--op3', '--op4' or "
       "'--op5'?", {}},
      {"one edit away", "", "--column:1 --verbose", {"--colunm", "x"}, USAGE,
       "Error: unknown option '--colunm'\nDid you mean '--column'?", {}},
      {"two edits away", "", "-c|--column:1", {"--clumn"}, USAGE,
       "Error: unknown option '--clumn'\nDid you mean '--column'?", {}},
      {"three edits away is no suggestion", "", "--column:1", {"--kalumx"}, USAGE,
       "Error: unknown option '--kalumx'", {}},
      {"the nearest of several wins", "", "--grid:1 --verbose", {"--gird"}, USAGE,
       "Error: unknown option '--gird'\nDid you mean '--grid'?", {}},
      {"equally near names come in declared order", "", "--grip:1 --grid",
       {"--gri"}, USAGE, "Error: unknown option '--gri'\nDid you mean '--grip' or '--grid'?",
       {}},
      {"the built-in help is suggested", "", "-v", {"--hlep"}, USAGE,
       "Error: unknown option '--hlep'\nDid you mean '--help'?", {}},
      {"the negative form of a pair is suggested", "", "--[no-]grid", {"--no-gird"}, USAGE,
       "Error: unknown option '--no-gird'\nDid you mean '--no-grid'?", {}},
      {"a short option gets no suggestion", "", "-v -w", {"-q"}, USAGE,
       "Error: unknown option '-q'", {}},
      {"a short name is not suggested for a long one", "", "-v", {"--vv"}, USAGE,
       "Error: unknown option '--vv'", {}},

      // Pairs, optional attached values, counts.
      {"a pair answers to both forms", "", "-g|--[no-]grid", {"--no-grid", "--grid"}, OK, "",
       {flag("--grid"), flag("--no-grid"), flag("-g")}},
      {"the negative form takes no value", "", "--[no-]grid", {"--no-grid=1"}, USAGE,
       "Error: option '--no-grid' takes no value", {}},
      {"a required pair is satisfied by either form", "--[no-]grid", "", {"--no-grid"}, OK,
       "", {flag("--grid")}},
      {"a required pair missing is named by its positive form", "--[no-]grid", "", {}, USAGE,
       "Error: missing required option '--grid'", {}},
      {"an optional value attached to a long option", "", "-c|--color:? -v",
       {"--color=always", "-v"}, OK, "", {has("-c", {"always"}), flag("-v")}},
      {"an optional value attached to a short option", "", "-c|--color:? -v", {"-calways"},
       OK, "", {has("--color", {"always"}), absent("-v")}},
      {"a bare optional-value option takes nothing", "", "-c|--color:? in:*",
       {"--color", "always", "-c"}, OK, "", {flag("--color"), has("in", {"always"})}},
      {"an empty attached value is a value", "", "--color:?", {"--color="}, OK, "",
       {has("--color", {""})}},

      // Operands after an unbounded one take from the end.
      {"cp-like: the last operand is the destination", "src:+ dest", "",
       {"a", "b", "c"}, OK, "", {has("src", {"a", "b"}), has("dest", {"c"})}},
      {"operands before and after the unbounded one", "first src:* dest:2", "",
       {"f", "a", "--", "-x", "y"}, OK, "",
       {has("first", {"f"}), has("src", {"a"}), has("dest", {"-x", "y"})}},
      {"the unbounded one may be left empty", "src:* dest", "", {"only"}, OK, "",
       {absent("src"), has("dest", {"only"})}},
      {"the unbounded one needs its least", "src:+ dest", "", {"only"}, USAGE,
       "Error: missing argument 'src'", {}},
      {"a short trailing operand is missing", "src:* dest:2", "", {"a"}, USAGE,
       "Error: missing argument 'dest'", {}},
      {"an optional trailing operand fills when there is enough", "src:+", "dest",
       {"a", "b"}, OK, "", {has("src", {"a"}), has("dest", {"b"})}},

      // A "?" operand takes a word only when the required ones after it
      // still get theirs: "[src] dest".
      {"one word goes to the required operand", "src:? dest", "", {"d"}, OK, "",
       {absent("src"), has("dest", {"d"})}},
      {"two words fill both in order", "src:? dest", "", {"s", "d"}, OK, "",
       {has("src", {"s"}), has("dest", {"d"})}},
      {"a third word is unexpected", "src:? dest", "", {"s", "d", "x"}, USAGE,
       "Error: unexpected argument 'x'", {}},
      {"no word leaves the required one missing", "src:? dest", "-v", {"-v"}, USAGE,
       "Error: missing argument 'dest'", {}},
      {"words around options and after -- count alike", "src:? dest", "-v",
       {"s", "-v", "--", "-d"}, OK, "", {has("src", {"s"}), has("dest", {"-d"}), flag("-v")}},
      {"optional operands after it need no word", "a:? b", "c", {"x", "y"}, OK, "",
       {has("a", {"x"}), has("b", {"y"}), absent("c")}},
      {"it waits for a fixed arity after it", "a:? b:2", "", {"x", "y"}, OK, "",
       {absent("a"), has("b", {"x", "y"})}},
      {"an unbounded operand before it takes what is left", "src:+ opt:? dest", "",
       {"a", "b", "c"}, OK, "", {has("src", {"a", "b"}), absent("opt"), has("dest", {"c"})}},
      {"an unbounded one after it takes the rest", "first:? rest:*", "",
       {"a", "b", "c"}, OK, "", {has("first", {"a"}), has("rest", {"b", "c"})}},
      {"operands before it fill as they come", "in a:? b", "", {"i", "x", "y"}, OK, "",
       {has("in", {"i"}), has("a", {"x"}), has("b", {"y"})}},
      {"a remainder after it is ambiguous", "a:? rest:...", "", {}, BAD, badSpec("a:?"), {}},

      // The remainder takes everything from where it starts.
      {"a remainder starts right after the operands before it", "cmd", "-v rest:...",
       {"-v", "run", "--fast", "--", "-h", "x"}, OK, "",
       {flag("-v"), has("cmd", {"run"}), has("rest", {"--fast", "--", "-h", "x"})}},
      {"a remainder alone starts at the first operand", "", "-v rest:...",
       {"-v", "a", "-v", "--bogus"}, OK, "", {flag("-v"), has("rest", {"a", "-v", "--bogus"})}},
      {"options before a lone remainder are still checked", "", "-v rest:...",
       {"--bogus", "a"}, USAGE, "Error: unknown option '--bogus'", {}},
      {"a remainder after -- starts after it", "", "rest:...", {"--", "--", "x"}, OK, "",
       {has("rest", {"--", "x"})}},
      {"an empty remainder", "cmd", "rest:...", {"run"}, OK, "",
       {has("cmd", {"run"}), absent("rest")}},
      {"a required remainder may be empty", "rest:...", "", {}, OK, "", {absent("rest")}},

      // Unbounded arities.
      {"+ takes values up to the next option", "", "-n:+ -v", {"-n", "1", "2", "3", "-v"},
       OK, "", {has("-n", {"1", "2", "3"}), flag("-v")}},
      {"+ keeps taking after an inline value", "", "--n:+ -v", {"--n=1", "2", "-v"}, OK,
       "", {has("--n", {"1", "2"}), flag("-v")}},
      {"+ stops at --", "", "-n:+ rest:*", {"-n", "1", "--", "-x"}, OK, "",
       {has("-n", {"1"}), has("rest", {"-x"})}},
      {"+ takes a dash alone and negative numbers", "", "-n:+",
       {"-n", "-", "-3", "-2.5e3", "-.5", "-3.", "-1E+2", "-1e-3"}, OK, "",
       {has("-n", {"-", "-3", "-2.5e3", "-.5", "-3.", "-1E+2", "-1e-3"})}},
      {"* may take nothing", "", "--tags:* -v", {"--tags", "-v"}, OK, "",
       {flag("--tags"), flag("-v")}},
      {"* at the end", "", "--tags:*", {"--tags"}, OK, "", {flag("--tags")}},
      {"+ with nothing before the next option", "", "-n:+ -v", {"-n", "-v"}, USAGE,
       "Error: option '-n' needs at least 1 value", {}},
      {"+ at the end", "", "-n:+", {"-n"}, USAGE,
       "Error: option '-n' needs at least 1 value", {}},

      // Negative numbers.
      {"negative numbers are operands", "", "x:*",
       {"-5", "-2.5e3", "-.5", "-3.", "-1E+2", "-0"}, OK, "",
       {has("x", {"-5", "-2.5e3", "-.5", "-3.", "-1E+2", "-0"})}},
      {"-Inf is no number", "", "x:*", {"-Inf"}, USAGE, "Error: unknown option '-I'", {}},
      {"-1e is no number", "", "x:*", {"-1e"}, USAGE, "Error: unknown option '-1'", {}},
      {"-0x1 is no number", "", "x:*", {"-0x1"}, USAGE, "Error: unknown option '-0'", {}},
      {"-. is no number", "", "x:*", {"-."}, USAGE, "Error: unknown option '-.'", {}},
      {"an exponent sign needs digits", "", "x:*", {"-1e+"}, USAGE,
       "Error: unknown option '-1'", {}},
      {"a declared digit option makes negative numbers options", "", "-1 x:*", {"-3"},
       USAGE, "Error: unknown option '-3'", {}},
      {"a declared digit option splits digit clusters", "", "-1 -2", {"-12"}, OK, "",
       {flag("-1"), flag("-2")}},
      {"+ stops at a negative number once digits are options", "", "-n:+ -1",
       {"-n", "2", "-1"}, OK, "", {has("-n", {"2"}), flag("-1")}},
      {"a fixed arity still takes a negative number", "", "-1 --offset:1",
       {"--offset", "-3"}, OK, "", {has("--offset", {"-3"}), absent("-1")}},
      {"without a digit option the next parse takes negative numbers again", "", "x",
       {"-1"}, OK, "", {has("x", {"-1"})}},

      // Short clusters.
      {"a cluster is a row of short options", "", "-a -b -c", {"-abc"}, OK, "",
       {flag("-a"), flag("-b"), flag("-c")}},
      {"the rest of a cluster is the first value", "", "-v -o:1 -x", {"-voxfile"}, OK, "",
       {flag("-v"), has("-o", {"xfile"}), absent("-x")}},
      {"a cluster ending in a valued option takes the next arguments", "", "-v -o:1",
       {"-vo", "file"}, OK, "", {flag("-v"), has("-o", {"file"})}},
      {"an attached value starts a fixed arity", "", "-p:2", {"-pa", "b"}, OK, "",
       {has("-p", {"a", "b"})}},

      // An '=' right after a short option that takes values separates, as
      // after a long name; a second one is part of the value.
      {"-o=file", "", "-o:1", {"-o=file"}, OK, "", {has("-o", {"file"})}},
      {"-vo=file in a cluster", "", "-v -o:1", {"-vo=file"}, OK, "",
       {flag("-v"), has("-o", {"file"})}},
      {"-o==x keeps the second '='", "", "-o:1", {"-o==x"}, OK, "", {has("-o", {"=x"})}},
      {"-o= is an empty value", "", "-o:1", {"-o="}, OK, "", {has("-o", {""})}},
      {"an '=' later in an attached value stays", "", "-D:1", {"-Dkey=value"}, OK, "",
       {has("-D", {"key=value"})}},
      {"-n=1 2 goes on taking for +", "", "-n:+", {"-n=1", "2"}, OK, "",
       {has("-n", {"1", "2"})}},
      {"-p=a b for a fixed arity of 2", "", "-p:2", {"-p=a", "b"}, OK, "",
       {has("-p", {"a", "b"})}},
      {"-c=always for an optional value", "", "-c:? -v", {"-vc=always"}, OK, "",
       {flag("-v"), has("-c", {"always"})}},
      {"-pc=1000 for a name of several letters", "", "-pc:1", {"-pc==1"}, OK, "",
       {has("-pc", {"=1"})}},
      {"a flag followed by '=' takes no value", "", "-v -f", {"-vf=x"}, USAGE,
       "Error: option '-f' takes no value", {}},
      {"-v=x is never another option's value", "", "--out:1 -v", {"--out", "-v=x"}, USAGE,
       "Error: option '--out' needs 1 value", {}},
      {"an attached value still counts towards the arity", "", "-p:2", {"-pa"}, USAGE,
       "Error: option '-p' needs 2 values", {}},
      {"+ keeps taking after an attached value", "", "-n:+ -v", {"-n1", "2", "-v"}, OK,
       "", {has("-n", {"1", "2"}), flag("-v")}},
      {"an unknown letter in a cluster is reported alone", "", "-v", {"-vq"}, USAGE,
       "Error: unknown option '-q'", {}},
      {"an unknown UTF-8 character in a cluster is reported whole", "", "-v",
       {"-v\xc3\xa9"}, USAGE, "Error: unknown option '-\xc3\xa9'", {}},

      // Single-dash names of several characters: matched whole, before any
      // cluster is split; a word that is not one splits as before.
      {"a single-dash name of several letters takes its value", "", "-pc:1 -p -c",
       {"-pc", "1000"}, OK, "", {has("-pc", {"1000"}), absent("-p"), absent("-c")}},
      {"it takes an inline value after '='", "", "-pc:1", {"-pc=1000"}, OK, "",
       {has("-pc", {"1000"})}},
      {"other clusters of its letters still split", "", "-pc -p -c", {"-cp"}, OK, "",
       {flag("-p"), flag("-c"), absent("-pc")}},
      {"a longer cluster is no prefix match", "", "-pc -p -c", {"-pcp"}, OK, "",
       {flag("-p"), flag("-c"), absent("-pc")}},
      {"a flag of several letters takes no value", "", "-pc", {"-pc=1"}, USAGE,
       "Error: option '-pc' takes no value", {}},
      {"it is named as typed when short of values", "", "-pc|--pieces:1", {"-pc"}, USAGE,
       "Error: option '-pc' needs 1 value", {}},
      {"it is never another option's value", "", "--out:1 -pc", {"--out", "-pc"}, USAGE,
       "Error: option '--out' needs 1 value", {}},
      {"a digit name of several characters makes -12 that option", "", "-12 x:*",
       {"-12"}, OK, "", {flag("-12"), absent("x")}},
      {"a word near a name of several letters is reported whole, with it", "",
       "-pc:1 -pm:1 --pd-file:1", {"-pd", "5"}, USAGE,
       "Error: unknown option '-pd'\nDid you mean '-pc' or '-pm'?", {}},
      {"so is one with an inline value", "", "-pc:1 -p", {"-px=3"}, USAGE,
       "Error: unknown option '-px'\nDid you mean '-pc'?", {}},
      {"a cluster far from every such name is reported by its unknown letter", "",
       "-pc:1 -v", {"-vqz"}, USAGE, "Error: unknown option '-q'", {}},
      {"single letters get no guess", "", "-v -w", {"-vq"}, USAGE,
       "Error: unknown option '-q'", {}},

      // --, - and the order of arguments.
      {"-- ends the options", "", "-v rest:*", {"--", "-v", "--out", "--"}, OK, "",
       {absent("-v"), has("rest", {"-v", "--out", "--"})}},
      {"- alone is an operand", "input", "", {"-"}, OK, "", {has("input", {"-"})}},
      {"options and operands interleave", "x y", "-v", {"a", "-v", "b"}, OK, "",
       {has("x", {"a"}), has("y", {"b"}), flag("-v")}},
      {"repeated options accumulate in order", "", "-c|--column:1",
       {"-c", "a", "--column", "b", "-cc"}, OK, "", {has("--column", {"a", "b", "c"})}},

      // Operands.
      {"required operands fill first, the last takes the rest", "first", "second rest:*",
       {"a", "b", "c", "d"}, OK, "",
       {has("first", {"a"}), has("second", {"b"}), has("rest", {"c", "d"})}},
      {"optional operands may stay absent", "first", "second rest:*", {"a"}, OK, "",
       {has("first", {"a"}), absent("second"), absent("rest")}},
      {"an operand of fixed arity", "pair:2 last", "", {"1", "2", "3"}, OK, "",
       {has("pair", {"1", "2"}), has("last", {"3"})}},
      {"a required * operand may be empty", "files:*", "", {}, OK, "", {absent("files")}},
      {"an optional + operand may be absent", "", "files:+", {}, OK, "", {absent("files")}},
      {"a required + operand needs a value", "files:+", "", {}, USAGE,
       "Error: missing argument 'files'", {}},
      {"a missing operand", "input", "", {}, USAGE, "Error: missing argument 'input'", {}},
      {"a missing operand is named by its first name", "in|input", "", {}, USAGE,
       "Error: missing argument 'in'", {}},
      {"a required operand short of its arity", "pair:2 last", "", {"1", "2"}, USAGE,
       "Error: missing argument 'last'", {}},
      {"an optional operand given part of its arity", "", "pair:2", {"a"}, USAGE,
       "Error: missing argument 'pair'", {}},
      {"a surplus operand", "input", "", {"a", "extra.txt"}, USAGE,
       "Error: unexpected argument 'extra.txt'", {}},
      {"the first surplus operand is reported", "input", "", {"a", "b", "c"}, USAGE,
       "Error: unexpected argument 'b'", {}},

      // Help.
      {"--help", "--out:1 input", "-v", {"--help"}, HELP, "", {}},
      {"-h", "--out:1 input", "-v", {"-h"}, HELP, "", {}},
      {"-h in a cluster", "--out:1 input", "-v", {"-vh"}, HELP, "", {}},
      {"--help with a value", "--out:1 input", "-v", {"--help=x"}, HELP, "", {}},
      {"help before an error wins", "", "", {"--help", "--bogus"}, HELP, "", {}},
      {"an error before help wins", "", "", {"--bogus", "--help"}, USAGE,
       "Error: unknown option '--bogus'", {}},
      {"an unknown letter before h in a cluster wins", "", "", {"-qh"}, USAGE,
       "Error: unknown option '-q'", {}},
      {"-h taken as a value is no help request", "--out:1", "", {"--out", "-h"}, OK, "",
       {has("--out", {"-h"})}},
      {"-h attached as a value is no help request", "", "-o:1", {"-oh"}, OK, "",
       {has("-o", {"h"})}},
      {"-h after -- is an operand", "", "rest:*", {"--", "-h"}, OK, "",
       {has("rest", {"-h"})}},
      {"a script may declare -h itself", "", "-h|--host:1", {"-h", "example.org"}, OK, "",
       {has("--host", {"example.org"})}},
      {"--help still asks for help when only -h is declared", "", "-h|--host:1",
       {"--help"}, HELP, "", {}},
      {"a script may declare --help itself", "", "--help", {"--help"}, OK, "",
       {flag("--help")}},

      // Errors found only at the end, in their order.
      {"an unknown option beats a surplus operand before it", "", "", {"extra", "--bogus"},
       USAGE, "Error: unknown option '--bogus'", {}},
      {"a missing option beats a missing operand", "--out:1 input", "", {}, USAGE,
       "Error: missing required option '--out'", {}},
      {"a missing option beats a surplus operand", "--out:1 input", "", {"a", "b"}, USAGE,
       "Error: missing required option '--out'", {}},
      {"a missing option is named by all its names", "-o|--out:1", "", {}, USAGE,
       "Error: missing required option '-o/--out'", {}},
      {"in declared order, a pair by its positive form", "--[no-]color|-c -x:1", "",
       {"-x", "1"}, USAGE, "Error: missing required option '--color/-c'", {}},
      {"missing options are reported in declared order", "--b:1 --a:1", "", {"--a", "x"},
       USAGE, "Error: missing required option '--b'", {}},
  };
  return table;
}

// ---- Running a case --------------------------------------------------------------

struct Report {
  // Counts concluded checks, not single expectations: a table row adds one here however many
  // values it names and although it runs on two parsers.
  int passed = 0;
  // Decides the exit status of the program in main, so a failure that never reaches conclude()
  // would go unnoticed there.
  int failed = 0;
};

// Collects what went wrong in one check, so that a failure says all of it.
class Check {
 public:
  // The title is printed only on failure, so it should say which rule broke without the reader
  // having to look at the row.
  explicit Check(std::string title) : title_(std::move(title)) {}

  // Notes the problem and lets the test run on. The message is an argument and therefore built
  // even when the condition holds, so callers must not join a null pointer into it; shown() exists
  // for that.
  void expect(bool holds, const std::string &what) {
    if (!holds) problems_.push_back(what);
  }

  // Has to be called exactly once, at the end of a check. Without it the problems found are
  // neither printed nor counted, and a second call would count the same check twice. An early exit
  // from a loop, as in runCheckTable, needs its own call first.
  void conclude(Report &report) const {
    if (problems_.empty()) {
      ++report.passed;
      return;
    }
    ++report.failed;
    std::printf("FAIL %s\n", title_.c_str());
    for (const std::string &problem : problems_) std::printf("    %s\n", problem.c_str());
  }

 private:
  std::string title_;
  // In the order they were found. Being empty is the sole sign of success, so there is no separate
  // flag to keep in step.
  std::vector<std::string> problems_;
};

// Makes a possibly null answer printable, as a std::string cannot be built from null. The quotes
// tell the value 'null' from a missing one. Tests also compare its result, as in shown(value) ==
// "'a'", which checks the text and the null case in one expression.
std::string shown(const char *text) {
  return text ? "'" + std::string(text) + "'" : "null";
}

// Heap copies that are released right after the parse: the parser must
// have copied whatever it answers with later. `allocations` limits what
// the parse itself may allocate (-1: no limit).
Outcome parseCopies(Parser &parser, const std::vector<const char *> &args,
                    const char *required, const char *optional,
                    long allocations = -1) {
  // The function takes its copies with strdup, hence from malloc, and puts them in a vector that
  // does use the counted operator new. That is why this has to be finished before the limit is
  // set.
  std::vector<char *> argv;
  // Each argument gets a block of its own with nothing after its terminator, so a read past the
  // end of one argument cannot quietly land in the next, and a memory checker can report it.
  for (const char *arg : args) argv.push_back(strdup(arg));
  char *requiredCopy = strdup(required);
  char *optionalCopy = strdup(optional);
  // Set as late as possible, so that allocation number 0 is the first one made by parse() and not
  // one made for the copies. With the default of -1 this line changes nothing.
  allocationsBeforeFailure = allocations;
  Outcome outcome = parser.parse(static_cast<int>(argv.size()), argv.data(),
                                 requiredCopy, optionalCopy);
  // Lifted before anything else runs. The caller goes on to build messages and strings, and with
  // the limit still at 0 the first of those would throw outside the code under test.
  allocationsBeforeFailure = -1;
  // The copies go before the outcome is returned, so the error line in it is also read after its
  // sources are gone. An unknown option such as '--bogus' must therefore be quoted from a copy
  // held elsewhere.
  for (char *arg : argv) std::free(arg);
  std::free(requiredCopy);
  std::free(optionalCopy);
  return outcome;
}

// Asks the three questions that pin an entry down: is it present, does each position hold the
// wanted text, and is there nothing after the last. For has("-n", {"1", "2"}) it reads positions 1
// and 2 and then wants null at 3.
void checkExpect(Check &check, const Parser &parser, const Expect &expect) {
  const std::string name = expect.name;
  check.expect(parser.present(name) == expect.present,
               name + ": present should be " + (expect.present ? "1" : "0"));
  for (std::size_t i = 0; i < expect.values.size(); ++i) {
    // The list counts from 0 and positions count from 1, hence the added one. Position 0 is no
    // valid question; checkPositions covers it.
    const char *got = parser.value(name, static_cast<int>(i) + 1);
    std::string wanted = expect.values[i];
    // The null test has to come first, because comparing a std::string with a null pointer is
    // undefined. A missing value is then reported as null.
    check.expect(got && wanted == got, name + " value " + std::to_string(i + 1) +
                                           ": expected '" + wanted + "', got " + shown(got));
  }
  // For flag() and absent() the list is empty, so this asks for position 1. It is what makes
  // flag("-v") mean present without a value, and what catches an option that took one word too
  // many.
  const char *beyond = parser.value(name, static_cast<int>(expect.values.size()) + 1);
  check.expect(!beyond, name + ": no value expected past the last, got " + shown(beyond));
}

// Runs one row on the parser it is given, which may be new or used. Nothing is reset here, so
// whatever an earlier parse left behind takes part in the result.
void checkCase(Check &check, Parser &parser, const Case &c) {
  Outcome outcome = parseCopies(parser, c.args, c.required, c.optional);
  // Statuses are printed as their numbers, in the order in which the enumeration declares them.
  // The checks below still run after a mismatch, so the error line that explains it appears in the
  // same report.
  check.expect(outcome.status == c.status,
               "status " + std::to_string(static_cast<int>(outcome.status)) +
                   ", expected " + std::to_string(static_cast<int>(c.status)));
  // Compared for each status, so Ok and Help have to give an empty line, and a malformed text its
  // own message. The line must not be null even then, since the comparison with a std::string
  // reads it.
  check.expect(c.errorLine == outcome.errorLine,
               "error line " + shown(outcome.errorLine) + ", expected '" + c.errorLine + "'");
  // Usage goes with mistakes of the person typing and with requests for help. A malformed
  // specification has no reliable entries to print a usage line from, so BAD expects none.
  bool usageExpected = c.status == USAGE || c.status == HELP;
  check.expect(outcome.showUsage == usageExpected, "wrong choice about showing usage");
  // Help counts as not ready too: after it there are no values to ask for, just as after an error.
  check.expect(parser.ready() == (c.status == OK), "ready() disagrees with the status");
  for (const Expect &expect : c.expects) checkExpect(check, parser, expect);
}

// Each case runs on a parser of its own and on one that parsed every case
// before it, as the module's single parser does: nothing may carry over.
void runTable(Report &report) {
  // Declared outside the loop, so that it carries its state from row to row. The row saying that
  // the next parse takes negative numbers again gets its force from this parser: the row before it
  // declares "-1", and a digit rule that outlived its texts would turn the operand into an option.
  Parser shared;
  for (const Case &c : cases()) {
    // Both parsers report into the same check. A problem printed twice belongs to the row itself,
    // while one printed once arose on one of the two parsers, which usually points at state
    // carried over.
    Check check(c.title);
    Parser fresh;
    checkCase(check, fresh, c);
    checkCase(check, shared, c);
    check.conclude(report);
  }
}

// ---- Checks beyond the table -----------------------------------------------------------

void checkPositions(Report &report) {
  // The command line gives "-c" twice with other words between, so its values a and b are stored
  // with the operand x between them in time. Positions have to run through the values of the entry
  // alone: 1 is a, 2 is b, and x does not count.
  Parser parser;
  // The operand comes first so that a position before the first value of
  // "-c" would land on a value of another entry.
  parseCopies(parser, {"-c", "a", "x", "-c", "b", "-v"}, "", "op -c:1 -v");
  Check check("positions count across occurrences; others give nothing");
  // The comparison goes through shown(), so a null answer fails the check instead of crashing it.
  check.expect(shown(parser.value("-c", 1)) == "'a'", "position 1");
  check.expect(shown(parser.value("-c", 2)) == "'b'", "position 2");
  // 3 is one past the last value; 0 and -1 lie before the first. The two extremes catch arithmetic
  // on the position: subtracting 1 from INT_MIN or adding to INT_MAX overflows, so the range has
  // to be tested before any index is computed.
  for (int position : {3, 0, -1, INT_MIN, INT_MAX})
    check.expect(!parser.value("-c", position),
                 "position " + std::to_string(position) + " should give nothing");
  // Asking for a value cannot tell a flag that was given from one that was not, since both answer
  // null. present() is what makes the difference.
  check.expect(!parser.value("-v", 1) && parser.present("-v"), "a flag has no value");
  check.expect(!parser.value("--undeclared", 1) && !parser.present("--undeclared"),
               "an undeclared name gives nothing");
  // The entry is declared as "-c". Neither the bare letter nor the form with two dashes may find
  // it, so an operand and an option can bear the same word without being confused.
  check.expect(!parser.value("c", 1) && !parser.value("--c", 1),
               "a name is matched with its dashes");
  check.conclude(report);
}

void checkNoArguments(Report &report) {
  // Calls parse() directly because parseCopies derives the count from a list and could pass
  // neither a negative count nor a null argv.
  Parser parser;
  Check check("argc <= 0 reads no argv");
  for (int argc : {0, -1, INT_MIN}) {
    // With a null argv any read of an argument would crash here, so returning at all shows that
    // the count was tested first. A negative count must also not be turned into an unsigned size,
    // where -1 would become huge.
    Outcome outcome = parser.parse(argc, nullptr, "", "-v rest:*");
    check.expect(outcome.status == OK && !parser.present("rest"),
                 "argc " + std::to_string(argc) + " should parse as no arguments");
  }
  // The shortcut for an empty command line must not skip the checks made at the end of a parse. A
  // required operand is still missed.
  Outcome missing = parser.parse(0, nullptr, "input", "");
  check.expect(std::string(missing.errorLine) == "Error: missing argument 'input'",
               "an empty command line still misses a required operand");
  Outcome nullTexts = parser.parse(0, nullptr, nullptr, nullptr);
  check.expect(nullTexts.status == OK, "null specification texts read as empty");
  check.conclude(report);
}

void checkFailedParseDropsPrevious(Report &report) {
  // One parser goes through all the failures, because the question is what remains of its earlier
  // success. The three kinds leave parse() at different points: during the arguments with an
  // error, during them with a help request, and before them while the texts are read.
  Parser parser;
  Check check("any failed parse drops the previous one");
  // Each pair holds the arguments and the required text of the failing parse. The first two keep
  // the text "--out:1", so "--out" is still a declared name afterwards and must nevertheless
  // answer as absent.
  const std::vector<std::pair<std::vector<const char *>, const char *>> failures = {
      {{"--bogus"}, "--out:1"},  // a command-line error
      {{"--help"}, "--out:1"},   // help
      {{"--out", "x"}, "-a=b"},  // a malformed specification text
  };
  for (const auto &failure : failures) {
    // Repeated for each failure, since the one before has emptied the parser. Without it the later
    // rounds would find nothing to drop.
    parseCopies(parser, {"--out", "x"}, "--out:1", "");
    // Guards the checks below. If the good parse had failed, the parser would be empty anyway and
    // they would pass without proving a thing.
    check.expect(parser.ready() && parser.present("--out"), "the good parse took");
    parseCopies(parser, failure.first, failure.second, "");
    check.expect(!parser.ready(), std::string("ready after ") + failure.first[0]);
    // Both questions are asked, as presence and values could be dropped separately and one of them
    // forgotten.
    check.expect(!parser.present("--out") && !parser.value("--out", 1),
                 std::string("values kept after ") + failure.first[0]);
  }
  check.conclude(report);
}

// Fails the first, second, ... allocation of a parse until one gets
// through: every failure must be a clean out-of-memory outcome. Under the
// address sanitizer this also proves that no failure leaks or corrupts.
void checkOutOfMemory(Report &report) {
  Check check("running out of memory at any allocation");
  // Chosen to pass through several storing paths in one parse: a cluster whose last option takes
  // the next word, an operand, an option with an open number of values, and a word after "--".
  // Here -o gets out.txt, input gets in.txt, --tags gets a and b, and rest gets -x.
  const std::vector<const char *> args = {"-vo", "out.txt", "in.txt", "--tags",
                                         "a", "b", "--", "-x"};
  // Holds a good parse for the last check of this function. It stays out of the loop, which would
  // otherwise overwrite what that check wants to see dropped.
  Parser reused;
  parseCopies(reused, {"--tags", "a"}, "", "--tags:*");
  bool succeeded = false;
  // Each round allows one more allocation than the last, so round 0 fails at the first one and
  // round 5 at the sixth. The bound of 1000 only ends the loop if no parse ever gets through, and
  // the check after the loop then fails.
  for (long allowed = 0; allowed < 1000 && !succeeded; ++allowed) {
    // A new parser for each round, so that each parse starts with the same work ahead. A used one
    // keeps its texts between parses and would need fewer allocations, leaving some of the failure
    // points untried.
    Parser fresh;
    Outcome outcome = parseCopies(fresh, args, "input -o:1", "-v --tags:* rest:*", allowed);
    if (outcome.status == OK) {
      // Success is judged by the values as well as the status. An allocation failure that was
      // swallowed halfway would still return Ok but lose something, and the last word of the line
      // is the likeliest to be missing.
      succeeded = fresh.present("rest") && shown(fresh.value("-o", 1)) == "'out.txt'";
      check.expect(succeeded, "the parse that got through gave wrong values");
      break;
    }
    // Any other result is a fault: a usage mistake would mean that half-read texts were taken for
    // the truth. The message itself has to be available without allocating, since at this moment
    // nothing can be allocated.
    check.expect(outcome.status == Status::NoMemory && !outcome.showUsage &&
                     std::string(outcome.errorLine) == "Error: out of memory" &&
                     !fresh.ready(),
                 "allocation " + std::to_string(allowed) + " failed uncleanly");
  }
  check.expect(succeeded, "no parse got through");

  // A parser that must grow for a larger command line drops its last parse.
  Outcome grown = parseCopies(reused, {}, std::string(4096, 'a').c_str(), "", 0);
  // The text of 4096 letters is longer than anything this parser has read, so it needs new memory
  // and, with a limit of 0, gets none. The long string is built by the caller before the limit
  // takes effect. Afterwards "--tags" must be gone, although the new texts were never taken over.
  check.expect(grown.status == Status::NoMemory && !reused.ready() &&
                   !reused.present("--tags"),
               "a failed growth kept the previous parse");
  check.conclude(report);
}

// Goes from a name to its entry and from there to the stored count, so any alias gives the same
// number. The name has to be declared, because the result of find() is used without a test.
std::size_t occurrencesOf(const Parser &parser, const char *name) {
  return parser.store().occurrences(parser.specification().find(name));
}

void checkOccurrencesAndPairs(Report &report) {
  // Occurrences and values are counted apart. "-vvv" has no value and three occurrences, while "-o
  // a" and "--out=b" make two occurrences of one entry reached through two names.
  Parser parser;
  Check check("occurrences are counted, and a pair remembers its last form");
  parseCopies(parser, {"-vvv", "--grid", "-v", "--no-grid", "-o", "a", "--out=b", "x", "y"},
              "", "-v -o|--out:1 --[no-]grid -q files:*");
  // Three from the cluster and one from the separate "-v" that follows "--grid". Each letter of a
  // cluster counts as if it had been typed alone.
  check.expect(occurrencesOf(parser, "-v") == 4, "-vvv -v counts 4");
  check.expect(occurrencesOf(parser, "--out") == 2, "-o and --out count together");
  check.expect(occurrencesOf(parser, "-q") == 0, "an absent flag counts 0");
  // An operand has no name on the command line that could be repeated, so its count is the number
  // of words it received, here x and y.
  check.expect(occurrencesOf(parser, "files") == 2, "an operand counts its values");
  // The pair is one entry with two names. Its id belongs to the texts just read, which is why the
  // parse at the end of this function looks the entry up again.
  tolvex::EntryId grid = parser.specification().find("--grid");
  check.expect(parser.specification().find("--no-grid") == grid, "both forms find the pair");
  check.expect(parser.store().lastNegated(grid), "--no-grid came last");
  // This flag describes the name that was asked about, whatever the command line held.
  // lastNegated() describes the command line. A caller needs both to tell whether the form it asks
  // for is the one in effect.
  check.expect(parser.specification().match("--no-grid").negated &&
                   !parser.specification().match("--grid").negated,
               "the match tells the forms apart");
  // The same two forms in the opposite order on a used parser: the last form has to win, and the
  // "negated" mark of the parse before must not survive.
  parseCopies(parser, {"--no-grid", "--grid"}, "", "--[no-]grid");
  check.expect(!parser.store().lastNegated(parser.specification().find("--grid")),
               "--grid came last");
  check.conclude(report);
}

void checkTypedNames(Report &report) {
  Parser parser;
  Check check("each value knows the name it was given by, as typed");
  // "--level" takes an optional value only when it is attached, so x remains an operand and files
  // gets x and in.csv. "-i" and "--count_file" are one entry, and its three values arrive in three
  // spellings.
  parseCopies(parser, {"-i", "1", "--count_file=2", "-vi3", "--level", "x", "in.csv"}, "",
              "-v -i|--count_file:1 --level:? -l|--lev:1 files:*");
  const tolvex::ResultStore &store = parser.store();
  // Looked up by one alias, yet the names returned below differ from value to value. They belong
  // to the single value and not to the entry, which lets a message name the option the way the
  // user wrote it.
  tolvex::EntryId count = parser.specification().find("-i");
  check.expect(store.typedName(count, 1) == "-i", "a short name");
  // The name ends before the equals sign; the value 2 is no part of it.
  check.expect(store.typedName(count, 2) == "--count_file", "a long one with = ");
  // The word typed was "-vi3". What counts is the option inside it that took the value, so neither
  // the other letter nor the attached 3 appears.
  check.expect(store.typedName(count, 3) == "-i", "a short one inside a cluster");
  check.expect(store.typedName(count, 4).empty(), "no name past the last value");
  tolvex::EntryId files = parser.specification().find("files");
  // Callers can take the empty name as the sign to use the declared one instead.
  check.expect(store.typedName(files, 1).empty() && store.typedName(files, 2).empty(),
               "operands have no typed name");
  check.conclude(report);
}

void checkVersionAndHelpTopics(Report &report) {
  // All steps share one parser, because the rule under test is how long a request lasts. Each call
  // of answerVersionOnce() must be used up by exactly the parse that follows it.
  Parser parser;
  Check check("--version is answered for the one parse that asks for it");
  Outcome plain = parseCopies(parser, {"--version"}, "", "");
  check.expect(plain.status == USAGE && parser.helpTopic() == tolvex::HelpTopic::None,
               "unasked, --version is unknown");
  parser.answerVersionOnce();
  // Neither input nor --out is given. Missing entries are looked for at the end of a parse, and a
  // request for the version stops it earlier, so no error arises.
  Outcome asked = parseCopies(parser, {"--version"}, "input --out:1", "");
  check.expect(asked.status == HELP && parser.helpTopic() == tolvex::HelpTopic::Version,
               "asked, --version wins over missing required entries");
  // The same words as before, now without asking first. A request that stayed in force would
  // answer the version here.
  Outcome again = parseCopies(parser, {"--version"}, "", "");
  check.expect(again.status == USAGE, "the request lasts one parse");
  parser.answerVersionOnce();
  // The arguments are read from left to right and the first request ends the parse, so "--version"
  // is not reached.
  Outcome help = parseCopies(parser, {"--help", "--version"}, "input", "");
  check.expect(help.status == HELP && parser.helpTopic() == tolvex::HelpTopic::Help,
               "the first request met wins");
  parser.answerVersionOnce();
  // The declaration is looked up before the built-in meaning, so the parse goes on normally and
  // the flag is stored like any other.
  Outcome declared = parseCopies(parser, {"--version"}, "", "--version");
  check.expect(declared.status == OK && parser.present("--version"),
               "a declared --version is the script's own");
  parser.answerVersionOnce();
  // This parse fails while its texts are read, before it looks at an argument. The request has to
  // be cleared on that path as well, or it would leak into the next parse, which is the one
  // checked here.
  Outcome malformed = parseCopies(parser, {}, "-a=b", "");
  Outcome after = parseCopies(parser, {"--version"}, "", "");
  check.expect(malformed.status == BAD && after.status == USAGE,
               "a malformed parse uses up the request too");
  // Read from the parser and not from the outcome. The arguments were freed inside parseCopies, so
  // the quoted option must live in the parser's own storage.
  check.expect(parser.errorLine() == "Error: unknown option '--version'",
               "the error line stays readable after the parse");
  parser.answerVersionOnce();
  // The q is a declared flag and is passed first; the V is undeclared and is answered in the
  // middle of the word. The required operand is missing again, to show that the order of checks is
  // the same as for the long form.
  Outcome shortForm = parseCopies(parser, {"-qV"}, "input", "-q");
  check.expect(shortForm.status == HELP && parser.helpTopic() == tolvex::HelpTopic::Version,
               "asked, an undeclared -V answers the version, in a cluster too");
  parser.answerVersionOnce();
  Outcome ownShort = parseCopies(parser, {"-V"}, "", "-V");
  check.expect(ownShort.status == OK && parser.present("-V"), "a declared -V is the script's own");
  parser.answerVersionOnce();
  // A script that declares "--version" decides for itself what the version means. The short form
  // then loses its built-in meaning even though it was asked for and is not declared.
  Outcome ownLong = parseCopies(parser, {"-V"}, "", "--version");
  check.expect(ownLong.status == USAGE, "with a --version of the script's own, -V is unknown");
  Outcome unasked = parseCopies(parser, {"-V"}, "", "");
  check.expect(unasked.status == USAGE, "unasked, -V is unknown");
  parseCopies(parser, {"-v"}, "", "-v");
  // Needs a good parse before it, made in the line above. Dropping has to leave the parser as a
  // failed parse would: not ready, and each declared name absent.
  parser.drop();
  check.expect(!parser.ready() && !parser.present("-v"), "a dropped parse answers nothing");
  check.conclude(report);
}

// Placeholders may cover only the first entries; the rest show the default.
void checkUsageLinePlaceholders(Report &report) {
  Check check("usage line with placeholders for some entries");
  // Read without a parser, since the usage line depends on the declarations alone and not on a
  // command line.
  tolvex::Specification specification;
  std::string_view malformed;
  // Gives four entries in declared order: src, dest, -o and -v. The texts are well formed, so the
  // output argument for a bad entry is not looked at.
  specification.read("src:+ dest", "-o|--out:1 -v", malformed);
  // Placeholders are matched to entries by their index. FILE goes to src, the empty one leaves
  // dest with its default DEST, PATH goes to -o, and -v lies past the end of the list. A flag
  // shows no placeholder anyway.
  std::string line = tolvex::usageLine(specification, "cp", {"FILE", "", "PATH"});
  check.expect(line == "Usage: cp FILE... DEST [-o|--out PATH] [-v]", "got '" + line + "'");
  // A "?" operand is bracketed where it stands, before the required one.
  specification.read("src:? dest", "", malformed);
  // The same object has been read anew with other texts, so this also shows that the former
  // entries are gone: no option appears in the line. The empty list gives both operands their
  // names in capitals.
  line = tolvex::usageLine(specification, "mv", {});
  check.expect(line == "Usage: mv [SRC] DEST", "got '" + line + "'");
  check.conclude(report);
}

// ---- The checks of a declared parse ---------------------------------------------------

using tolvex::DeclarationInput;
using tolvex::ValueType;

// Builds a default as a caller would hand it in, with no element missing and each shown exactly as
// it is stored.
tolvex::DefaultInput defaultOf(ValueType type, std::vector<std::string> texts) {
  tolvex::DefaultInput value;
  value.type = type;
  // The mark list runs parallel to the texts and must have their length. It is sized here, while
  // `texts` still holds them.
  value.missing.assign(texts.size(), false);
  value.shown = texts;
  // Moving comes last on purpose: the size and the shown copy above are taken from `texts`, whose
  // contents can no longer be relied on after this line.
  value.texts = std::move(texts);
  value.description = "a vector";
  return value;
}

// Both bounds belong to the range unless the caller changes that afterwards, as aliasesDeclared
// does for its open one.
tolvex::RangeInput rangeOf(ValueType type, double low, double high) {
  tolvex::RangeInput range;
  range.type = type;
  range.low = low;
  range.high = high;
  // The shown bounds are cut to whole numbers, so 0.5 would be shown as 0. Infinity cannot be cast
  // to int at all, which is why a one-sided range is built with a plain number first and gets its
  // infinite bound later.
  range.lowShown = std::to_string(static_cast<int>(low));
  range.highShown = std::to_string(static_cast<int>(high));
  return range;
}

// No type is given with the choices. It comes from the entry's default where there is one: "-k"
// has an integer default, so its choices are compared as integers.
tolvex::ChoicesInput choicesOf(std::vector<std::string> texts) {
  tolvex::ChoicesInput choices;
  choices.texts = std::move(texts);
  return choices;
}

// Options of every kind, each with a variable; a pair in a group.
DeclarationInput optionsDeclared() {
  DeclarationInput input;
  // The order in this text is the order in which mistakes are reported. "-n" stands before "-m",
  // so with both wrong the message is about "-n", whichever came first on the command line.
  input.optional =
      "-n|--count:1 -m|--method:1 -l|--level:1 --[no-]color --json --csv --tag:* "
      "--token:1 -k:1";
  // The defaults are what gives these two options the integer type. They make "--count=2.5" a
  // mistake and let "-k 02" equal the choice 2.
  input.defaults = {{"-n", defaultOf(ValueType::Integer, {"1"})},
                    {"-k", defaultOf(ValueType::Integer, {"1"})}};
  // Keyed by the long name while the text declares "-l" first. The keys in this function mix short
  // and long names, which shows that any name of an entry will do.
  input.ranges = {{"--level", rangeOf(ValueType::Double, 0, 1)}};
  input.choices = {{"-m", choicesOf({"fast", "exact"})}, {"-k", choicesOf({"1", "2"})}};
  // "--json" is in both groups, so one command line can touch two rules. The second group holds a
  // pair, whose name in the message depends on the form given last.
  input.exclusive = {{"--json", "--csv"}, {"--color", "--json"}};
  input.env = {{"--token", "TOKEN"}, {"-n", "COUNT"}, {"--method", "METHOD"},
               {"-l", "LEVEL"}, {"--color", "COLOR"}, {"--tag", "TAG"}};
  return input;
}

// A typed operand, an integer range, a group of which one is required.
DeclarationInput operandDeclared() {
  // The smallest declaration with a required entry. It is needed to see an operand named in a
  // message, and an option group that cannot be left empty.
  DeclarationInput input;
  input.required = "count";
  input.optional = "--json --csv -k:1";
  // A required entry has no default: its type is declared alone.
  input.types = {{"count", std::string("integer")}};
  // The range is of type integer and "-k" has no default, so this line alone says how its value is
  // read. Both ends belong to it: 9 passes and 10 does not.
  input.ranges = {{"-k", rangeOf(ValueType::Integer, 1, 9)}};
  // Such a group refuses two things: both options together, with the same words as an exclusive
  // group, and neither of them, with "one of '--json', '--csv' is required". Rows that test
  // something else therefore have to give one of the two.
  input.oneOf = {{"--json", "--csv"}};
  return input;
}

// Groups whose entries have several names; an open and a one-sided range.
DeclarationInput aliasesDeclared() {
  // Each grouped option has a short and a long name here, so that a message naming the declared
  // key can be told from one naming what was typed.
  DeclarationInput input;
  input.optional = "-q|--quiet -v|--verbose -j|--json -c|--csv -p:1 -n:1";
  // Declared with the long names, while the rows type "-q" and "-v" and expect exactly these in
  // the message.
  input.exclusive = {{"--quiet", "--verbose"}};
  input.oneOf = {{"--json", "--csv"}};
  tolvex::RangeInput open = rangeOf(ValueType::Double, 0, 1);
  open.lowShown = open.highShown = "";
  // Takes 0 itself out of the range and leaves 1 in it. The value 0 is refused as not "greater
  // than 0", and 1 passes in the row about the one-sided range.
  open.lowClosed = false;
  tolvex::RangeInput atLeast = rangeOf(ValueType::Double, 1, 0);
  // Replaces the 0 given to rangeOf, which merely filled the place of the upper bound. With no
  // finite upper end, the message speaks of "at least 1" instead of "between".
  atLeast.high = std::numeric_limits<double>::infinity();
  atLeast.lowShown = atLeast.highShown = "";
  input.ranges = {{"-p", open}, {"-n", atLeast}};
  return input;
}

// A row of the second stage: the command line itself parses well, and the declarations are then
// checked against what it gave. A row whose parse fails is reported as a failure of the row.
struct CheckCase {
  const char *title;
  // A function and not a finished value, so rows can share a set of declarations and each still
  // gets a fresh copy of it.
  DeclarationInput (*declared)();
  std::vector<const char *> args;
  // Stands in for the process environment, so the result does not depend on the variables of the
  // machine running the tests. A name that is not listed counts as unset.
  std::map<std::string, std::string> environment;
  std::string problem;  // empty when the parse passes
  // Just the values taken from variables, not those typed. With "-n 2" and COUNT both given, "-n"
  // must not appear here.
  std::map<std::string, std::string> supplied;  // by an entry's first name
};

const std::vector<CheckCase> &checkCases() {
  // Together the rows fix an order among mistakes: a value its type cannot read comes before a
  // conflict of a group, that before a range, and all of these on the command line before any
  // variable. COUNT=abc does no harm where "-n 2" is given, because a variable that is not needed
  // is not judged.
  static const std::vector<CheckCase> table = {
      {"nothing given, nothing set", optionsDeclared, {}, {}, "", {}},
      {"a value its type does not read, named as typed", optionsDeclared, {"--count=2.5"}, {},
       "option '--count' expects an integer, not '2.5'", {}},
      {"a value none of the choices equals", optionsDeclared, {"-m", "slow"}, {},
       "option '-m' must be one of 'fast', 'exact', not 'slow'", {}},
      {"a value near a choice gets a suggestion", optionsDeclared, {"-m", "fsat"}, {},
       "option '-m' must be one of 'fast', 'exact', not 'fsat'\nDid you mean 'fast'?", {}},
      {"so does the start of one", optionsDeclared, {"--method", "ex"}, {},
       "option '--method' must be one of 'fast', 'exact', not 'ex'\nDid you mean 'exact'?",
       {}},
      {"numbers get no suggestion", optionsDeclared, {"-k", "3"}, {},
       "option '-k' must be one of '1', '2', not '3'", {}},
      {"choices compared as values of the type", optionsDeclared, {"-k", "02"}, {}, "", {}},
      {"entries in declared order, not command-line order", optionsDeclared,
       {"-m", "slow", "-n", "x"}, {}, "option '-n' expects an integer, not 'x'", {}},
      {"types before groups", optionsDeclared, {"--json", "--csv", "-n", "x"}, {},
       "option '-n' expects an integer, not 'x'", {}},
      {"groups before ranges", optionsDeclared, {"-l", "2", "--csv", "--json"}, {},
       "options '--json' and '--csv' cannot be used together", {}},
      {"a pair named by the form given last", optionsDeclared,
       {"--color", "--no-color", "--json"}, {},
       "options '--no-color' and '--json' cannot be used together", {}},
      {"a number out of its range, and NaN", optionsDeclared, {"-l", "0.5", "--level", "NaN"},
       {}, "option '--level' must be between 0 and 1, not 'NaN'", {}},
      {"variables give what the command line does not", optionsDeclared, {"-n", "2"},
       {{"COUNT", "abc"}, {"TOKEN", "t"}, {"COLOR", "yes"}, {"METHOD", ""}}, "",
       {{"--token", "t"}, {"--color", "yes"}}},
      {"a variable's value it does not read", optionsDeclared, {}, {{"COUNT", "abc"}},
       "environment variable 'COUNT' of option '-n' expects an integer, not 'abc'", {}},
      {"a variable's value among no choices", optionsDeclared, {}, {{"METHOD", "slow"}},
       "environment variable 'METHOD' of option '-m' must be one of 'fast', 'exact', not "
       "'slow'",
       {}},
      {"a variable's value out of range", optionsDeclared, {}, {{"LEVEL", "NaN"}},
       "environment variable 'LEVEL' of option '-l' must be between 0 and 1, not 'NaN'", {}},
      {"a flag's variable reads as true or false", optionsDeclared, {}, {{"COLOR", "maybe"}},
       "environment variable 'COLOR' of option '--color' expects true or false, not 'maybe'",
       {}},
      {"the command line's mistakes before the variables'", optionsDeclared, {"-l", "2"},
       {{"COUNT", "abc"}}, "option '-l' must be between 0 and 1, not '2'", {}},
      {"an operand by its name", operandDeclared, {"many", "--json"}, {},
       "argument 'count' expects an integer, not 'many'", {}},
      {"an integer range", operandDeclared, {"3", "-k", "10", "--csv"}, {},
       "option '-k' must be between 1 and 9, not '10'", {}},
      {"two of a group of which one is required", operandDeclared, {"3", "--csv", "--json"},
       {}, "options '--json' and '--csv' cannot be used together", {}},
      {"none of a group of which one is required, last", operandDeclared, {"3", "-k", "5"},
       {}, "one of '--json', '--csv' is required", {}},
      {"an exclusive group names the options as typed", aliasesDeclared,
       {"-j", "-q", "-v"}, {}, "options '-q' and '-v' cannot be used together", {}},
      {"in declared order, each by the name given last", aliasesDeclared,
       {"-c", "--verbose", "-q", "--quiet"}, {},
       "options '--quiet' and '--verbose' cannot be used together", {}},
      {"a one-of group names them as typed too", aliasesDeclared, {"--csv", "-j"}, {},
       "options '-j' and '--csv' cannot be used together", {}},
      {"an open bound refuses itself", aliasesDeclared, {"-j", "-p", "0"}, {},
       "option '-p' must be greater than 0 and at most 1, not '0'", {}},
      {"a one-sided range", aliasesDeclared, {"-j", "-p", "1", "-n", "0.5"}, {},
       "option '-n' must be at least 1, not '0.5'", {}},
  };
  return table;
}

// Wraps a map as the function through which the checks read variables. It holds the map by
// reference, so the map must outlive it; a temporary map would be gone before the first question.
tolvex::EnvironmentReader fakeEnvironment(const std::map<std::string, std::string> &set) {
  return [&set](const std::string &name) -> std::optional<std::string> {
    auto found = set.find(name);
    // Unset and set to nothing are different answers, so absence is its own result and not an
    // empty string.
    if (found == set.end()) return std::nullopt;
    return found->second;
  };
}

// Takes each row through the whole second stage: build the model, parse with the same texts, check
// the parse against the model and word the problem. Model and parse are made separately, and entry
// ids join them, which works only when both read equal texts.
void runCheckTable(Report &report) {
  for (const CheckCase &c : checkCases()) {
    Check check(c.title);
    DeclarationInput input = c.declared();
    std::shared_ptr<const tolvex::Model> model = tolvex::Model::build(input);
    Parser parser;
    // The texts come from the same input that built the model. Using the row's declarations for
    // one and other texts for the other would make the ids point at different entries.
    Outcome outcome = parseCopies(parser, c.args, input.required.c_str(),
                                  input.optional.c_str());
    check.expect(outcome.status == OK, "the parse itself failed: " +
                                           std::string(outcome.errorLine));
    // After a failed parse there are no values to check, and going on would bury the real cause
    // under further messages. The check is concluded here because `continue` skips the call at the
    // end of the loop.
    if (outcome.status != OK) {
      check.conclude(report);
      continue;
    }
    // This is the precondition of checkParse: it uses the model's entry ids on the store of the
    // parse.
    check.expect(tolvex::describesParse(*model, parser.specification()),
                 "the model does not describe its own texts");
    tolvex::CheckResult result = tolvex::checkParse(
        *model, parser.specification(), parser.store(), fakeEnvironment(c.environment));
    // A problem is a description in terms of the model; the words come from describe(). No problem
    // becomes an empty string, which is what passing rows hold.
    std::string problem = result.problem ? tolvex::describe(*model, *result.problem) : "";
    check.expect(problem == c.problem, "problem '" + problem + "', expected '" + c.problem + "'");
    std::map<std::string, std::string> supplied;
    // The list has a place for each entry, indexed by its id, and the place is empty where no
    // variable stepped in. It is turned into a map by first name so that a row need not know the
    // ids.
    for (tolvex::EntryId id = 0; id < result.fromEnvironment.size(); ++id)
      if (result.fromEnvironment[id])
        supplied[model->entry(id).queryName()] = *result.fromEnvironment[id];
    // Whole maps are compared, so a value too many fails as well as one too few.
    check.expect(supplied == c.supplied, "the variables' values differ");
    // A problem found late, say in the range of the last variable, must not leave the values of
    // earlier ones behind. Otherwise a caller could use half of the environment of a parse that
    // was refused.
    check.expect(!result.problem || result.fromEnvironment.empty(),
                 "a refused parse kept values of variables");
    check.conclude(report);
  }
}

void checkModelOfOtherTexts(Report &report) {
  Check check("a model does not describe a parse of other texts");
  DeclarationInput input = optionsDeclared();
  std::shared_ptr<const tolvex::Model> model = tolvex::Model::build(input);
  Parser parser;
  // Starts like the model's own text but gives "-m" two values instead of one and stops after two
  // entries. Matching names at the beginning are therefore not enough to be taken as the same
  // declarations. Nothing is required, so the parse itself succeeds without arguments.
  parseCopies(parser, {}, "", "-n|--count:1 -m|--method:2");
  check.expect(!tolvex::describesParse(*model, parser.specification()), "taken as its own");
  check.conclude(report);
}

void checkChecksOutOfMemory(Report &report) {
  Check check("the checks running out of memory at any allocation");
  // The checks report lack of memory differently from parse(): they throw. The test sets the limit
  // around them itself, since parseCopies limits nothing but the parse.
  DeclarationInput input = optionsDeclared();
  std::shared_ptr<const tolvex::Model> model = tolvex::Model::build(input);
  Parser parser;
  // Leaves a mistake to be found, so that the later rounds also pass through the making of the
  // message. The parse is made once, without a limit, and serves all rounds.
  parseCopies(parser, {"-n", "x"}, "", input.optional.c_str());
  std::map<std::string, std::string> environment = {{"TOKEN", "t"}};
  // Created before any limit is set, because building the function object may itself allocate.
  tolvex::EnvironmentReader reader = fakeEnvironment(environment);
  bool finished = false;
  for (long allowed = 0; allowed < 1000 && !finished; ++allowed) {
    // As in checkOutOfMemory, each round gets one allocation more, until the checks and the
    // wording of the problem both fit.
    allocationsBeforeFailure = allowed;
    try {
      tolvex::CheckResult result =
          tolvex::checkParse(*model, parser.specification(), parser.store(), reader);
      // Inside the limited part on purpose: putting the message together allocates too and has to
      // fail just as cleanly.
      std::string problem = result.problem ? tolvex::describe(*model, *result.problem) : "";
      // Must come before the check below, whose message is a new string. It is built even when the
      // expectation holds.
      allocationsBeforeFailure = -1;
      finished = true;
      check.expect(problem == "option '-n' expects an integer, not 'x'",
                   "the check that got through found '" + problem + "'");
    } catch (const std::bad_alloc &) {
      // The throw skipped the reset in the try block, so it is done here. Any other exception is
      // not caught and ends the test program, so bad_alloc is the only failure that counts as
      // clean.
      allocationsBeforeFailure = -1;
    }
  }
  // Fails if 1000 rounds were not enough, for instance because an allocation failed each time for
  // another reason than the limit.
  check.expect(finished, "no check got through");
  check.conclude(report);
}

}  // namespace

// The texts are kept from one parse to the next and read again only when
// they change: after other texts, after a malformed read, after a read cut
// short by lack of memory.
void checkTextsKeptUntilChanged(Report &report) {
  Check check("texts read again whenever they change");
  struct Step {
    const char *required;
    const char *optional;
    Status status;
    const char *name;  // the operand that gets "x", or the malformed entry
    // Tells whether the texts were really read again: "a" with "b" makes two entries, "ab" with an
    // empty text makes one. For malformed texts it is not compared.
    std::size_t entries;
  };
  // The order is the test. "a" and "b" give the same characters as "ab" and nothing, so comparing
  // the joined texts would wrongly keep the old entries. The malformed text comes twice, because a
  // failed read must not be remembered as one that needs no repeating. The last step returns to
  // good texts after it.
  const std::vector<Step> steps = {
      {"a", "b", OK, "a", 2},
      {"ab", "", OK, "ab", 1},  // the same characters, split elsewhere
      {"a", "b", OK, "a", 2},
      {"-a=b", "", BAD, "-a=b", 0},
      {"-a=b", "", BAD, "-a=b", 0},
      {"a", "b", OK, "a", 2},
  };
  // One parser for all steps, as a new one would have no texts to keep.
  Parser parser;
  for (const Step &step : steps) {
    std::string label = std::string("'") + step.required + "' + '" + step.optional + "'";
    Outcome outcome = parseCopies(parser, {"x"}, step.required, step.optional);
    check.expect(outcome.status == step.status, label + ": wrong status");
    // The word x must reach the operand of the current texts. With entries left over from the step
    // before, the name asked for would be unknown and the answer null.
    if (step.status == OK)
      check.expect(shown(parser.value(step.name, 1)) == "'x'" &&
                       parser.specification().entryCount() == step.entries,
                   label + ": wrong entries");
    else
      check.expect(parser.errorLine() ==
                       std::string("Error: invalid argument specification: ") + step.name,
                   label + ": got " + parser.errorLine());
  }
  // The limit of 0 stops the parse at its first allocation, after the texts have been seen to
  // differ from "a" and "b". The next line gives the same texts again without a limit. If the
  // first attempt had already been noted as read, the second would work with entries that were
  // never completed.
  Outcome cut = parseCopies(parser, {"x"}, "in -o:1", "-v", 0);
  Outcome whole = parseCopies(parser, {"-v", "x"}, "in -o:1", "-v");
  // The missing "-o" proves that the second parse knows all the entries: it accepted "-v", gave x
  // to the operand and then missed the required option.
  check.expect(cut.status == Status::NoMemory && whole.status == USAGE &&
                   parser.errorLine() == "Error: missing required option '-o'",
               "texts whose reading ran out of memory are read again; got " +
                   parser.errorLine());
  check.conclude(report);
}

namespace {

// ---- Completion read from a declaration model --------------------------------------

using Texts = std::vector<std::string>;

// A row describes declarations and what completion must offer for them. There is no command line
// in it, since completion is derived from the declarations alone.
struct CompletionCase {
  const char *title;
  const char *required;
  const char *optional;
  // May be keyed by any name of an entry, and the choices then belong to all its names. The row
  // for "-m|--method" declares them under the long name and looks for them under the short one.
  tolvex::Keyed<Texts> choices;
  const char *version;  // null for none
  // Aliases are listed one after another, without a mark of where one option ends. Names the
  // parser answers by itself are part of the list.
  Texts offered;        // every option name, in order
  // Need not cover all the options. An empty list is a real expectation: the option must exist and
  // offer no choices, as "--no-color" does beside "--no-limit".
  tolvex::Keyed<Texts> optionChoices;
  // Has a place for each operand, even one without choices, so its length also checks how many
  // operands were found. {{}} means one operand that offers nothing.
  std::vector<Texts> operandChoices;  // in the order operands take arguments
  // True once an option named by a digit is declared. A word such as "-2" may then be an option,
  // the same rule that the parser's own table tests.
  bool digitOptions;
};

const std::vector<CompletionCase> &completionCases() {
  // The expected order is the declared options first, then the version names, then the help names.
  // A built-in name is left out when the script declares it: with "-V" declared only "--version"
  // is added, but with "--version" declared neither is, which matches how the parser treats "-V".
  static const std::vector<CompletionCase> table = {
      // A pair is a flag; a plain name may still start with "--no-".
      {"choices keyed by a --no- name beside a pair", "", "--[no-]color --no-limit|-l:1",
       {{"--no-limit", {"5", "10"}}}, nullptr,
       {"--color", "--no-color", "--no-limit", "-l", "-h", "--help"},
       {{"-l", {"5", "10"}}, {"--no-color", {}}}, {}, false},
      {"choices keyed by an alias belong to every name", "", "-m|--method:1",
       {{"--method", {"fast", "exact"}}}, nullptr, {"-m", "--method", "-h", "--help"},
       {{"-m", {"fast", "exact"}}}, {}, false},
      {"choices of operands, in the order they take arguments", "src:? dest", "",
       {{"dest", {"d1"}}, {"src", {"s1", "s2"}}}, nullptr, {"-h", "--help"}, {},
       {{"s1", "s2"}, {"d1"}}, false},
      {"a declared -1 makes negative numbers options", "n", "-1 -k:1", {{"-k", {"-2"}}},
       nullptr, {"-1", "-k", "-h", "--help"}, {{"-k", {"-2"}}}, {{}}, true},
      {"a version offers -V and --version", "", "-v", {}, "1.0",
       {"-v", "-V", "--version", "-h", "--help"}, {}, {}, false},
      {"with -V declared, --version alone", "", "-V:1", {{"-V", {"x"}}}, "1.0",
       {"-V", "--version", "-h", "--help"}, {{"-V", {"x"}}, {"--version", {}}}, {}, false},
      {"a declared --version is the script's own", "", "--version|-x", {}, "1.0",
       {"--version", "-x", "-h", "--help"}, {}, {}, false},
      {"no version, no version options", "", "-v", {}, nullptr, {"-v", "-h", "--help"},
       {}, {}, false},
      {"declared help names are the script's own", "", "-h:1", {{"-h", {"a"}}}, nullptr,
       {"-h", "--help"}, {{"-h", {"a"}}, {"--help", {}}}, {}, false},
  };
  return table;
}

// Returns shared ownership, and callers that only dereference the result lose the model at the end
// of that statement.
std::shared_ptr<const tolvex::Model> modelOf(const CompletionCase &c) {
  tolvex::DeclarationInput input;
  input.required = c.required;
  input.optional = c.optional;
  for (const auto &[key, values] : c.choices) input.choices.push_back({key, {true, values}});
  // Set only when the row has one, because a string cannot be made from a null pointer. Left
  // unset, the model has no version and offers no option for it.
  if (c.version) input.version = c.version;
  return tolvex::Model::build(input);
}

// Searches all the aliases, so a row can ask by any of them. The pointer leads into the given
// scope and is valid as long as that scope is; null means that no option bears the name.
const tolvex::CompletionOption *optionNamed(const tolvex::CompletionScope &scope,
                                            const std::string &name) {
  for (const tolvex::CompletionOption &option : scope.options)
    for (const std::string &alias : option.names)
      if (alias == name) return &option;
  return nullptr;
}

// The brackets make an empty list visible in a message as [] instead of leaving a gap.
std::string joined(const Texts &texts) {
  std::string out;
  for (const std::string &text : texts) out += (out.empty() ? "" : " ") + text;
  return "[" + out + "]";
}

void checkCompletionCase(Report &report, const CompletionCase &c) {
  Check check("completion from a model: " + std::string(c.title));
  // The model is released when this statement ends, while the scope is read until the end of the
  // function. The scope therefore has to hold its own copies of names and choices.
  tolvex::CompletionScope scope = tolvex::scopeOf(*modelOf(c), "run", "runs it");
  Texts offered;
  for (const tolvex::CompletionOption &option : scope.options)
    offered.insert(offered.end(), option.names.begin(), option.names.end());
  // Compares names and order at once. A name offered twice or in the wrong place fails just as a
  // missing one does.
  check.expect(offered == c.offered, "offered " + joined(offered));
  for (const auto &[name, choices] : c.optionChoices) {
    const tolvex::CompletionOption *option = optionNamed(scope, name);
    // The null test guards both the comparison and, in the message, the list of choices. An option
    // that is missing altogether is reported as "of nothing".
    check.expect(option && option->choices == choices,
                 name + ": choices " + (option ? joined(option->choices) : "of nothing"));
  }
  std::vector<Texts> operandChoices;
  for (const tolvex::CompletionOperand &operand : scope.operands)
    operandChoices.push_back(operand.choices);
  check.expect(operandChoices == c.operandChoices, "wrong operand choices");
  check.expect(scope.negativeNumbersAreOptions == c.digitOptions, "wrong negative-number rule");
  // These two are not in the model. They are passed to scopeOf separately and must come back
  // unchanged, since a command is listed under them.
  check.expect(scope.name == "run" && scope.description == "runs it", "lost its name");
  check.conclude(report);
}

void checkCompletionFromModels(Report &report) {
  for (const CompletionCase &c : completionCases()) checkCompletionCase(report, c);

  Check check("completion from models: malformed texts and whole scripts");
  tolvex::DeclarationInput malformed;
  // The first entry is good and the second is not, so the message has to name "--" and not simply
  // the start of the text.
  malformed.optional = "-v --";
  std::string message;
  // The variable `message` stays empty if nothing is thrown, and the comparison below then fails.
  // No separate check for a missing exception is needed.
  try {
    tolvex::scopeOf(*tolvex::Model::build(malformed));
  } catch (const tolvex::CompletionError &error) {
    message = error.what();
  }
  // Names the entry as the parser does but without "Error: " in front, so badSpec() cannot be used
  // here.
  check.expect(message == "invalid argument specification: --", "got '" + message + "'");
  tolvex::CompletionModel whole;
  whole.program = "tool.R";
  // Takes rows by their index: row 1 gives the choices fast and exact at the top level, row 0
  // gives 5 and 10 to the command "paint". Rows added in front of them would change what the
  // search below has to look for.
  whole.top = tolvex::scopeOf(*modelOf(completionCases()[1]));
  whole.commands.push_back(tolvex::scopeOf(*modelOf(completionCases()[0]), "paint", ""));
  for (tolvex::Shell shell : {tolvex::Shell::Bash, tolvex::Shell::Zsh, tolvex::Shell::Fish}) {
    std::string script = tolvex::completionScript(whole, shell);
    // One word from each source: 'exact' from the top level, '10' from the command and 'paint' as
    // its name. They are searched for with their quotes, so each has to appear as a quoted word of
    // its own. This shows that the data reaches the script in each shell's form, not that the
    // shell accepts the script.
    check.expect(script.find("'exact'") != std::string::npos &&
                     script.find("'10'") != std::string::npos &&
                     script.find("'paint'") != std::string::npos,
                 "a script lacks the choices or the command");
  }
  check.conclude(report);
}

}  // namespace

// The groups do not depend on one another: each makes its own parsers, and the one thing they
// share, the allocation limit, is back at -1 whenever a group returns. They may be reordered or
// run alone.
int main() {
  Report report;
  runTable(report);
  checkPositions(report);
  checkNoArguments(report);
  checkFailedParseDropsPrevious(report);
  checkOutOfMemory(report);
  checkOccurrencesAndPairs(report);
  checkTypedNames(report);
  checkVersionAndHelpTopics(report);
  checkUsageLinePlaceholders(report);
  checkTextsKeptUntilChanged(report);
  checkCompletionFromModels(report);
  runCheckTable(report);
  checkModelOfOtherTexts(report);
  checkChecksOutOfMemory(report);
  std::printf("%d passed, %d failed\n", report.passed, report.failed);
  // Any failed check gives a nonzero exit status, which is what a build or test runner looks at;
  // the printed counts are for people.
  return report.failed == 0 ? 0 : 1;
}
