// The C face of the parser: one module-wide parse, printing through R.
// No C++ exception may reach C callers, and no R error may unwind through
// C++ frames that hold objects with destructors. Hence no R call but the
// printing ones, and the usage callback (which may well print through R) is
// run only once the parse has finished and nothing with a destructor is held.
// Printing to standard output lets R run interrupt and event handlers; what
// they raise unwinds on to the caller, once the help flag is put back.
#include "capi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include <R.h>
#include <Rinternals.h>

#include "core/parser.h"
#include "shared_parser.h"
#include "tolvexUtils.h"

// The registered routines must stay exactly what the public header promises.
#define SAME_AS_PROMISED(name) \
  static_assert(std::is_same_v<decltype(&name), tolvexUtils_##name##_fn>);
TOLVEXUTILS_ROUTINES(SAME_AS_PROMISED)
#undef SAME_AS_PROMISED

static_assert(static_cast<int>(tolvex::Status::Ok) == ARG_OK);
static_assert(static_cast<int>(tolvex::Status::Help) == ARG_HELP);
static_assert(static_cast<int>(tolvex::Status::Usage) == ARG_USAGE);
static_assert(static_cast<int>(tolvex::Status::BadSpecification) == ARG_BAD_SPEC);
static_assert(static_cast<int>(tolvex::Status::NoMemory) == ARG_NO_MEMORY);

namespace {

// The one parse every routine reads and the next parse writes.
ParseLevel current;

// Help goes to standard output, since the user asked for it; usage shown
// for any other reason is a complaint and goes to the error stream.
bool showingHelp = false;

// A caller that signals the mistake as a condition prints the complaint only
// once no handler took it, so the parse must not have printed it already.
// Asked for the next parse alone, which takes the request as it starts. R
// code run while a parse prints (an event loop) cannot start a parse of
// its own, so its request is not taken: it would wait for an unrelated one.
bool quietMistakes = false;
bool parsing = false;

struct UsageCall {
  void (*usagef)(void);
  bool previous;
};

SEXP callUsage(void *data) {
  static_cast<UsageCall *>(data)->usagef();
  return R_NilValue;
}

// Runs on return and on unwinding alike. The flag is put back rather than
// cleared, so that a parse started from a handler while help prints leaves
// the outer help on standard output.
void restoreHelpFlag(void *data, Rboolean jump) {
  showingHelp = static_cast<UsageCall *>(data)->previous;
  if (jump) parsing = false;
}

// The callback may print through R, which may raise an R error or an
// interrupt from a handler; it unwinds on from here with the flag restored.
void showUsage(void (*usagef)(void), bool asHelp) {
  if (!usagef) return;
  // Made first: making it can itself raise an R error.
  SEXP continuation = PROTECT(R_MakeUnwindCont());
  UsageCall call{usagef, showingHelp};
  showingHelp = asHelp;
  R_UnwindProtect(callUsage, &call, restoreHelpFlag, &call, continuation);
  UNPROTECT(1);
}

void report(const tolvex::Outcome &outcome, void (*usagef)(void), bool quiet) {
  switch (outcome.status) {
    case tolvex::Status::Ok:
      return;
    case tolvex::Status::Help:
      showUsage(usagef, true);
      return;
    case tolvex::Status::Usage:
      if (quiet) return;
      REprintf("%s\n", outcome.errorLine);
      showUsage(usagef, false);
      return;
    case tolvex::Status::BadSpecification:
    case tolvex::Status::NoMemory:
      REprintf("%s\n", outcome.errorLine);
      return;
  }
}

}  // namespace

extern "C" void usage(char *message) {
  if (!message || !*message) return;
  const char *ending = message[std::strlen(message) - 1] == '\n' ? "" : "\n";
  if (showingHelp)
    Rprintf("%s%s", message, ending);
  else
    REprintf("%s%s", message, ending);
}

extern "C" void strReplace(char **slot, char *text) {
  if (!slot) return;
  std::free(*slot);
  *slot = text;
}

extern "C" int arg_init(int argc, char **argv, char *required, char *optional,
                        void (*usagef)(void)) {
  bool quiet = quietMistakes;
  quietMistakes = false;
  parsing = true;
  // Parser::parse catches everything itself, out of memory included.
  ParseLevel &level = current;
  level.keepChecksOf(level.parser.keptByNext());
  tolvex::Outcome outcome = level.parser.parse(argc, argv, required, optional);
  report(outcome, usagef, quiet);
  parsing = false;
  return static_cast<int>(outcome.status);
}

extern "C" int arg_isInit(void) { return current.parser.ready() ? 1 : 0; }

extern "C" char *arg_getPos(char *name, int position) {
  if (!name) return nullptr;
  // The value lives in the parser's own copy of the arguments.
  return const_cast<char *>(current.parser.value(name, position));
}

extern "C" int arg_present(char *name) {
  if (!name) return 0;
  return current.parser.present(name) ? 1 : 0;
}

extern "C" void *vop_callocs(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return std::calloc(count, size);
}

bool setQuietMistakes(bool quiet) noexcept {
  bool previous = quietMistakes;
  if (!parsing || !quiet) quietMistakes = quiet;
  return previous;
}

// Kept apart from the C routines above: the package's R-level queries
// (rcalls.cpp) read the same parse through it.
ParseLevel &currentLevel() noexcept { return current; }
tolvex::Parser &sharedParser() noexcept { return current.parser; }

void continueParse(std::size_t kept) noexcept { current.parser.continueNext(kept); }
