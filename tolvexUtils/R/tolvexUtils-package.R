#' tolvexUtils: a command-line parser for native code
#'
#' The parser behind \pkg{tolvexArg}, offered to any package's C or C++ code
#' through R's registry of C-callable routines. Its R functions
#' [usage_line()] and [declared_entries()] read
#' specification texts with the same code, [parsed_get()] and its siblings
#' answer about the latest parse, [declare_model()] reads and checks a
#' script's whole declarations into one model, which [model_check()] holds
#' a parse against, [model_help()] lays out as a help page and
#' [model_completion_script()] turns into shell completion, and
#' [terminal_width()] tells how wide a page may be.
#'
#' @section Using the parser from another package:
#' Add to the DESCRIPTION file
#' \preformatted{
#' LinkingTo: tolvexUtils
#' Imports: tolvexUtils
#' }
#' and to the NAMESPACE file `import(tolvexUtils)` (or an `importFrom()`),
#' so that R loads \pkg{tolvexUtils}, which registers the routines, before
#' your own library's initialisation looks them up. Then include the header
#' and fetch each routine once, for example in `R_init_<yourpkg>`:
#' \preformatted{
#' #include <tolvexUtils.h>
#'
#' static tolvexUtils_arg_init_fn parse;
#' parse = (tolvexUtils_arg_init_fn) R_GetCCallable("tolvexUtils", "arg_init");
#' }
#'
#' @section Specification texts:
#' `arg_init()` takes two texts: the entries the command line must carry
#' and those it may carry, separated by white space. An entry is one or
#' more names joined by `|`, optionally followed by `:` and an arity:
#'
#' \tabular{ll}{
#'   `-x` \tab a short option (one character); a flag unless an arity follows \cr
#'   `-pc` \tab a single-dash name of several characters, matched whole \cr
#'   `--word` \tab a long option, matched whole \cr
#'   `--out|-o:1` \tab aliases of one option, with exactly one value \cr
#'   `-n:+`, `--tag:*` \tab one or more values, any number of values \cr
#'   `--color:?` \tab a value only when attached (`--color=x`, `-cx`) \cr
#'   `--[no-]grid` \tab a pair of flags, `--grid` and `--no-grid`; the last given wins \cr
#'   `input` \tab an operand (a positional argument), one value unless an arity follows \cr
#'   `files:+` \tab an operand taking the rest \cr
#'   `src:+ dest` \tab operands of fixed arity after a `+`/`*` operand take from the end \cr
#'   `src:? dest` \tab an operand of one value or none, taken only when the required operands after it get theirs \cr
#'   `rest:...` \tab the last operand: every argument from where it starts, verbatim \cr
#' }
#'
#' On the command line, `--name=value` gives a long option a value inline,
#' `-ofile` or `-o=file` a short one (`-o==x` gives `=x`); `-abc` is
#' `-a -b -c`, unless `-abc` is itself
#' declared (a declared name is matched whole before a cluster is split, and
#' `-abc=x` then gives it a value inline); `--` ends the options and `-`
#' alone is an operand; negative numbers are values unless a digit is
#' declared as a short option. `-h` and `--help` ask for help
#' (`ARG_HELP`) unless the script declares them. A remainder starts right
#' after the operands before it are filled (at the first operand when
#' there are none) and takes the rest as it is, options and `--` included.
#' An unknown long option close to a declared one (a prefix of it, or at
#' most two edits away) gets a second line after the `Error:` line, naming
#' every one equally close (up to five):
#' `Did you mean '--column'?`, `Did you mean '--omega-a' or '--omega-c'?`;
#' so does a mistyped single-dash name of several letters (`-pd` beside
#' `-pc` and `-pm`), reported whole. A missing required option is named by
#' all its names (`'-o/--out'`). Every entry counts its occurrences.
#'
#' @section Routines:
#' The header `tolvexUtils.h` (in the installed package's `include`
#' folder) declares a pointer type `tolvexUtils_<name>_fn` for each
#' routine and the status constants:
#' \describe{
#'   \item{`int arg_init(int argc, char **argv, char *required, char *optional, void (*usagef)(void))`}{
#'     Parses `argv[0..argc-1]` against the two specification texts and
#'     returns `ARG_OK` (0), `ARG_HELP` (1, the usage callback was called
#'     for help), `ARG_USAGE` (2, an `Error:` line was written to the error
#'     stream, then the usage callback called), `ARG_BAD_SPEC` (3) or
#'     `ARG_NO_MEMORY` (4). `argc <= 0` means no arguments. Everything
#'     needed later is copied.}
#'   \item{`int arg_isInit(void)`}{1 after a parse that returned `ARG_OK`.}
#'   \item{`char *arg_getPos(char *name, int position)`}{The value at the
#'     1-based position of an option or operand (any alias), counted across
#'     repeated occurrences; `NULL` when there is none. Valid until the
#'     next `arg_init`.}
#'   \item{`int arg_present(char *name)`}{1 when it occurred.}
#'   \item{`void usage(char *message)`}{Writes a usage message, to
#'     standard output while help is shown, else to the error stream.}
#'   \item{`void strReplace(char **slot, char *text)`}{Frees `*slot` and
#'     stores `text` (a heap text) in it.}
#'   \item{`void *vop_callocs(size_t count, size_t size)`}{A zero-filled
#'     block, as `calloc`; `NULL` on overflow.}
#' }
#' Output goes through R's printing functions, and no C++ exception escapes
#' these routines. While help is written to standard output, R may run an
#' interrupt or event handler between two writes; an R error or interrupt
#' raised there unwinds out of `arg_init` (and `usage`) as out of any R
#' call, and leaves the parser as after a failed parse, with later usage
#' messages on the error stream. No other R error escapes.
#'
#' @useDynLib tolvexUtils, .registration = TRUE, .fixes = "C_"
"_PACKAGE"
