# Parsing a command line: arg_try() and arg_init(), with the declarations
# beyond the two texts, and what a parse prints or keeps for its caller.

#' Parse the command line
#'
#' `arg_init()` parses a script's command line against two specification
#' texts and handles help and mistakes the way command-line tools do;
#' `arg_try()` parses and only reports what happened.
#'
#' @param args The arguments to parse, a character vector. By default the
#'   script's arguments, [arg_args()] (under `Rscript` and littler's \code{r}
#'   alike), or for the first parse after [arg_command()] those after the
#'   command word.
#'   `NA` elements are parsed as the text `"NA"`.
#' @param required A single string: the entries the command line must carry,
#'   separated by white space (see [tolvexArg-package] for the syntax).
#' @param optional A single string: the entries the command line may carry.
#' @param usage A single string: the usage message shown after `-h`/`--help`
#'   (on standard output) and after a command-line error (on the error
#'   stream). An empty string shows nothing. `NULL` (the default) generates
#'   one: a usage line from `required` and `optional`, such as
#'   `Usage: tool.R --out|-o VALUE [-v|--verbose] FILES...`, naming the
#'   script by its file name (`R` when there is none), or a whole help page
#'   when `help`, `description` or `version` is given.
#' @param help A named character vector: one line of description per entry,
#'   keyed by any of its names (`c("--out" = "where to write")`). Giving it
#'   (or `description` or `version`) with `usage = NULL` generates the help
#'   page: the usage line wrapped at the page width, the description, an
#'   `Arguments:` and an `Options:` list with defaults and choices, and the
#'   epilog. The page is as wide as the terminal when standard output is
#'   one, else the `COLUMNS` environment variable, else 80 columns (at most
#'   1000). The members of an exclusive group share one place in the usage
#'   line (`[-q | -v]`); a usage line that would take more than three lines
#'   shows `[OPTIONS]` and the operands instead. A command-line error then
#'   shows the `Error:` line, the usage line and
#'   `Try 'PROG --help' for more information.` instead of the page.
#' @param defaults A named list: what the queries return for an entry that
#'   is absent, keyed by any of its names. Its type declares the entry's
#'   type: integer, double, character or logical (`NA_integer_` and the
#'   like declare the type without a default). A value given on the command
#'   line that does not convert is a command-line error at parse time, such
#'   as `Error: option '--digits' expects an integer, not 'abc'`; logical
#'   values are `true`/`false`, `yes`/`no`, `1`/`0` (or `TRUE`, `T`, ...).
#'   A flag's default is `TRUE` or `FALSE`.
#' @param choices A named list of the values an entry allows; anything else
#'   is a command-line error at parse time:
#'   `Error: option '--method' must be one of 'fast', 'exact', not 'slow'`.
#'   A text close to one of them is followed by `Did you mean 'fast'?`.
#' @param exclusive A list of character vectors naming entries of which at
#'   most one may be given: `Error: options '--json' and '--csv' cannot be
#'   used together`, the options named as the command line gave them.
#' @param metavar A named character vector: the placeholder shown for an
#'   entry's values in the usage line and the help page (`VALUE` when not
#'   given; an operand's name in upper case).
#' @param description A single string: text shown under the usage line of
#'   the help page. Paragraphs apart by a blank line are wrapped each on its
#'   own, the blank line kept.
#' @param version A single string. `--version` (unless declared) then prints
#'   `PROG VERSION` on standard output and is answered like help: status 1,
#'   before any check of required entries. So does `-V` unless the script
#'   declares `-V` or `--version` itself.
#' @param prog A single non-empty string: the program's name in the usage
#'   line, the help page, the version line and the `Try` line, instead of
#'   the script's file name.
#' @param epilog A single string: text shown after the option list of the
#'   help page, its paragraphs kept as in `description`.
#' @param range A named list of `c(low, high)` pairs: the bounds (included)
#'   of a number entry's values, checked at parse time:
#'   `Error: option '--level' must be between 0 and 1, not '1.5'`. `NaN` is
#'   in no range; `-Inf` or `Inf` leaves a side unbounded (`c(1, Inf)`:
#'   `must be at least 1`). A bound that is not itself allowed is said by
#'   `list(c(low, high), closed = c(FALSE, TRUE))` in place of the pair
#'   (`closed` one `TRUE`/`FALSE` for both bounds, or one for each, as
#'   `closed` of [arg_option()]): `must be greater than 0 and at most 1`.
#'   Values are read as [as.numeric()] reads them, and bounds are shown with
#'   as many digits as tell them apart, so a bound typed as shown is
#'   allowed. The entry's type is that of its default, else that of the
#'   range (`c(1L, 9L)` integer, `c(0, 1)` double). Help shows
#'   `(between 0 and 1)`.
#' @param env A named character vector of environment variable names
#'   (`c("--token" = "TOOL_TOKEN")`): when the command line does not give
#'   the entry, the variable's value, if set and not empty, is the entry's
#'   one value (for a flag, `true` or `false` and the like), read at parse
#'   time and checked as a command-line value would be:
#'   `Error: environment variable 'TOOL_TOKEN' of option '--token' expects an
#'   integer, not 'abc'`. The queries then answer it; [arg_present()] and
#'   [arg_count()] still tell what the command line gave (`FALSE`, `0`).
#'   Exclusive and `one_of` groups judge the command line alone. Help shows
#'   `[env: TOOL_TOKEN]`. Not for entries that take several values at once
#'   or the remainder.
#' @param one_of A list of character vectors naming entries of which exactly
#'   one must be given: none is `Error: one of '--json', '--csv' is
#'   required`, two are refused as in an `exclusive` group. The usage line
#'   shows the group as `(--json | --csv)`.
#' @param section A named character vector: the heading each entry it names
#'   is listed under on the help page (`c("--json" = "Output")` lists it
#'   under `Output:`), `NA` for the default heading (`Arguments:` or
#'   `Options:`, which come first; a section of either title joins it).
#'   Under each heading the entries `section` names come in its order, then
#'   the others in the order of the texts.
#' @param deprecated A named character vector: why each entry it names is
#'   deprecated (`c("--output" = "use --out instead")`, or `""`). The entry
#'   still works; a parse that gives it prints
#'   `Warning: option '--output' is deprecated: use --out instead` on the
#'   error stream (a warning of class `tolvexArg_deprecated`, which
#'   [suppressWarnings()] silences), and the help page notes
#'   `(deprecated: use --out instead)`.
#' @param complete A named list, keyed by any name of an entry: how the
#'   shell completes its values where it has no `choices`, each as
#'   `complete` of [arg_option()] takes it (a file pattern, `"dir"`,
#'   `"none"`, words or a function of the word typed).
#' @param type A named character vector: the type of an entry's values,
#'   `"character"`, `"integer"`, `"double"` or `"logical"`, keyed by any of
#'   its names (`c("--lines" = "integer")`), for an entry without a default
#'   (a default must then read as a value of the type: `2` of an integer
#'   entry is `2L`). Values are checked and answered as with a typed
#'   default. Without `type` or a default, choices of a type give that type
#'   (`choices = list("-n" = 1:3)` answers `2L`, not `"2"`).
#' @param count A character vector naming flags that count how often they
#'   are given: [arg_get()] and [arg_list()] answer that number as an
#'   integer (`3L` for `-vvv`, `0L` when absent unless a whole-number
#'   default says otherwise); [arg_flag()] still answers `TRUE`/`FALSE`.
#' @param multiple A character vector naming options of one value (`:1`)
#'   that may be repeated: [arg_list()] then holds every value in order (as
#'   [arg_values()] gives them) instead of the last, and the default may
#'   have several values.
#'
#' @return `arg_try()` returns the parser's status as an integer:
#'   `0` the command line matches, `1` help or the version was asked for
#'   and shown, `2` the command line does not match (an `Error:` line and
#'   the usage were written to the error stream), `3` a specification text
#'   is malformed, `4` out of memory. It never exits.
#'
#'   `arg_init()` returns `invisible(TRUE)` when the command line matches.
#'   After help or the version it signals a condition of class
#'   `tolvexArg_help` (not an error; fields `status`, `topic` and `text`,
#'   one string: the page or the version line as it would be printed)
#'   before anything is printed;
#'   only when no handler took it is `text` printed on standard output, and
#'   then it quits R with status 0 in a non-interactive session (a script),
#'   and returns `invisible(FALSE)` otherwise. After a
#'   command-line error it signals an error of class
#'   `tolvexArg_usage_error`, whose message is the `Error:` line without
#'   `Error: ` and whose field `status` is 2: `tryCatch()`,
#'   `withCallingHandlers()` and test frameworks see it in any session.
#'   Only when no handler takes it (calling handlers that return do not)
#'   are the `Error:` line and the usage written to the error stream; then
#'   a script quits with status 2, and an interactive session returns to
#'   its prompt as after an error. A caught mistake prints nothing: the
#'   handler reports it as the script sees fit. A malformed
#'   specification text or lack of memory is the script's fault, not its
#'   user's: it always raises an error, and so do mistakes in `help`,
#'   `defaults`, `choices`, `exclusive`, `metavar`, `range`, `env` and
#'   `one_of` (names that are not
#'   declared, a default of the wrong kind), of class
#'   `tolvexArg_declaration_error`.
#'
#'   After any parse that does not return 0, the previous parse is gone:
#'   [arg_isInit()] is `FALSE` until the next successful one.
#'
#'   In a script run with the environment variable `TOLVEXARG_COMPLETE` set
#'   to `bash`, `zsh` or `fish`, `arg_init()` prints a completion script for
#'   the script on standard output and quits with status 0 (see the section
#'   on shell completion in [tolvexArg-package]); `arg_try()`, which never
#'   exits, does not.
#' @export
#' @examples
#' arg_try(c("-v", "--out", "x.csv", "data.csv"),
#'         required = "input --out|-o:1", optional = "-v|--verbose")
#' arg_get("--out")
#'
#' # A mistake: status 2, the error line and the usage on the error stream.
#' arg_try("--bogus", optional = "-v", usage = "Usage: tool [-v]")
#'
#' # Typed defaults, choices and a generated help page.
#' arg_try(c("--digits", "3", "--method", "exact", "data.csv"),
#'         required = "files:+", optional = "-d|--digits:1 -m|--method:1 --json --csv",
#'         help = c(files = "CSV files", "--digits" = "significant digits"),
#'         defaults = list("--digits" = 4L, "--method" = "fast"),
#'         choices = list("--method" = c("fast", "exact")),
#'         exclusive = list(c("--json", "--csv")))
#' arg_get("--digits")
arg_try <- function(args = arg_args(), required = "",
                    optional = "", usage = NULL, help = NULL, defaults = NULL,
                    choices = NULL, exclusive = NULL, metavar = NULL,
                    description = NULL, version = NULL, prog = NULL, epilog = NULL,
                    range = NULL, env = NULL, one_of = NULL, section = NULL,
                    deprecated = NULL, complete = NULL, type = NULL, count = NULL,
                    multiple = NULL) {
  # Scripts and tests parse in loops, nearly always with the texts alone and
  # outside a tool's dispatch: such a parse takes the shortest way, when its
  # texts need no checking or converting either. Nothing past the fourth
  # argument was given exactly when the count of arguments given and of
  # those among the first four that are missing comes to four; asking each
  # of the other eighteen would cost as much as the parse. arg_init(), when
  # it defers what the parse prints, goes the general way itself.
  if (nargs() + missing(args) + missing(required) + missing(optional) + missing(usage) == 4L &&
      is.null(commanded$stage) && ask_texts(args, required, optional, usage)) {
    if (is.null(usage)) usage <- plain_usage(required, optional)
    status <- .Call(C_rarg_parse, length(args), args, required, optional, usage)
    # record_parse(required, optional, usage), written out: a call of its
    # own would cost a quarter of this whole parse.
    parsed$required <- required
    parsed$optional <- optional
    parsed$usage <- usage
    if (!is.null(parsed$decl) || !is.null(parsed$failure)) record_parse(required, optional, usage)
    return(status)
  }
  try_general(args, required, optional, usage, help, defaults, choices, exclusive, metavar,
              description, version, prog, epilog, range, env, one_of, section, deprecated,
              complete, type, count, multiple, !missing(args))
}

# Every other parse of arg_try(), kept apart so that a script whose parse
# takes the shortest way never loads it. `args_given`: whether the script
# gave `args`, which missing() cannot tell once it is handed on.
try_general <- function(args, required, optional, usage, help, defaults, choices, exclusive,
                        metavar, description, version, prog, epilog, range, env, one_of,
                        section, deprecated, complete, type, count, multiple, args_given) {
  # Taken before anything can fail, so that it never outlives this call.
  deferred <- parsed$deferred
  if (!is.null(deferred)) parsed$deferred <- NULL
  dispatched <- !is.null(commanded$stage)
  # A dispatch is left as it stands until nothing can refuse this call.
  awaited <- dispatched && awaiting_command_parse()
  if (awaited && !args_given) args <- commanded$rest
  plain <- is.null(help) && is.null(defaults) && is.null(choices) && is.null(exclusive) &&
    is.null(metavar) && is.null(description) && is.null(version) && is.null(prog) &&
    is.null(epilog) && is.null(range) && is.null(env) && is.null(one_of) &&
    is.null(section) && is.null(deprecated) && is.null(complete) && is.null(type) &&
    is.null(count) && is.null(multiple)
  if (!ask_texts(args, required, optional, usage)) {
    texts <- parse_texts(args, required, optional, usage)
    args <- texts[[1L]]
    required <- texts[[2L]]
    optional <- texts[[3L]]
    usage <- texts[[4L]]
  }
  if (!plain) {
    # Named as the parse will name it: the command's program while it is
    # awaited, else the script's own.
    if (dispatched && is.null(prog)) prog <- level_prog(awaited)
    decl <- declaration(list(required, optional, help, defaults, choices, exclusive, metavar,
                             description, version, prog, epilog, range, env, one_of,
                             section = section, deprecated = deprecated, complete = complete,
                             type = type, count = count, multiple = multiple))
    return(parse_declared(args, usage, decl, deferred, dispatched, awaited))
  }
  below <- dispatched && command_level_args(awaited)
  quiet <- parse_quietly(deferred)
  if (is.null(usage)) usage <- plain_usage(required, optional)
  # Taken by the parse as it starts.
  if (quiet) quiet_mistakes()
  # arg_init() shows help only once no handler took its condition.
  hold <- !is.null(deferred)
  status <- .Call(C_rarg_parse, length(args), args, required, optional, if (hold) "" else usage)
  record_parse(required, optional, usage, if (below) undeclared_level)
  if (hold && status == ARG_HELP) hold_help(usage_text(usage))
  if (quiet && status == ARG_USAGE) {
    keep_mistake(parsed_error())
    if (is.null(deferred)) cat(parsed$report, file = stderr())
  }
  status
}

# The arguments of a parse that ask_texts() did not pass: checked, and
# in the session's encoding, as the module hands values back.
parse_texts <- function(args, required, optional, usage) {
  if (!(is.character(args) && length(args) <= INT_MAX &&
        is.character(required) && length(required) == 1L && !is.na(required) &&
        is.character(optional) && length(optional) == 1L && !is.na(optional) &&
        (is.null(usage) || (is.character(usage) && length(usage) == 1L && !is.na(usage)))))
    stop_parse_args(args, required, optional, usage)
  list(native_texts(args), native_texts(required), native_texts(optional), native_texts(usage))
}

# The usage line generated for a parse of the two texts alone, made again
# only when they change.
plain_usage <- function(required, optional) {
  # Both are single strings here, and so is what was kept, when anything
  # was: `==` compares them as identical() would, at a fraction of its cost.
  kept <- parsed$usage_required
  if (!is.null(kept) && kept == required && parsed$usage_optional == optional)
    parsed$generated
  else
    generated_usage(required, optional)
}

# The program's name in a parse made during a dispatch: the command's while
# its parse is awaited, else the script's own.
level_prog <- function(awaited) if (awaited) commanded$prog else script_name()

# A parse against declarations already read (`decl`); the arguments are
# checked. `deferred`: arg_init() prints help and mistakes only once no
# handler took them.
parse_declared <- function(args, usage, decl, deferred, dispatched, awaited) {
  if (dispatched) command_level_args(awaited)
  quiet <- parse_quietly(deferred)
  status <- declared_parse(args, decl$required, decl$optional, usage, decl, quiet,
                           !is.null(deferred))
  if (quiet && status == ARG_USAGE && is.null(deferred)) cat(parsed$report, file = stderr())
  status
}

# The parser prints a mistake as it finds it, unless told to leave it to
# us: arg_init() prints it only once no handler took the condition.
parse_quietly <- function(deferred) !is.null(deferred)

# What a quiet parse found wrong, kept in parsed$report for its caller to
# print.
keep_mistake <- function(error) parsed$report <- mistake_report(error)

# What the parser prints after a mistake: the error lines, then the
# script's usage message, or the generated usage line and Try line.
mistake_report <- function(error) paste0(error, "\n", complaint_text())

# A parse with declarations beyond the two texts. The module prints the
# script's own usage text as it always did; a generated page, or a version
# to answer, is printed from here, so the module gets an empty message.
# `quiet`: the mistakes are kept for the caller, not printed; `hold`: so
# are the help page and the version line.
declared_parse <- function(args, required, optional, usage, decl, quiet = FALSE,
                           hold = FALSE) {
  page <- is.null(usage) && decl$page
  printed_here <- page || !is.null(decl$version)
  if (is.null(usage)) usage <- decl$usage_line
  if (!is.null(decl$version)) {
    # The request belongs to this parse alone: a parse refused before it
    # starts must not leave it for the next one.
    answer_version_once()
    on.exit(answer_version_once(FALSE))
  }
  if (quiet) quiet_mistakes()
  # A parse the checks have not passed must never answer queries, even when
  # this call ends before they are done (an interrupt).
  checked <- FALSE
  on.exit(if (!checked) parsed_drop(), add = TRUE)
  status <- .Call(C_rarg_parse, length(args), args, required, optional,
                  if (printed_here || hold) "" else usage)
  checked <- status != ARG_OK
  record_parse(required, optional, usage, decl, page)
  if (status == ARG_OK) {
    # The values, and those of the variables, checked against the model;
    # a parse that does not pass is dropped before the call returns.
    problem <- model_check(decl$model)
    checked <- TRUE
    if (is.null(problem)) {
      if (decl$deprecated) warn_deprecated(decl$model)
      return(status)
    }
    # A suggestion on a second line is printed, not part of the condition.
    record_failure(sub("\n.*", "", problem, useBytes = TRUE))
    if (quiet) {
      keep_mistake(paste0("Error: ", problem))
      return(ARG_USAGE)
    }
    cat("Error: ", problem, "\n", sep = "", file = stderr())
    status <- ARG_USAGE
    if (!printed_here) show_usage(usage)
  }
  if (quiet && status == ARG_USAGE) {
    keep_mistake(parsed_error())
    return(status)
  }
  if (status == ARG_HELP && (printed_here || hold)) {
    text <- if (parsed_help_topic() == "version")
      paste0(decl$prog, " ", decl$version, "\n")
    else if (page)
      paste0(help_page(decl), "\n", collapse = "")
    else
      usage_text(usage)
    if (hold) hold_help(text) else cat(text)
    return(status)
  }
  if (!printed_here) return(status)
  if (status == ARG_USAGE) {
    if (page) cat(complaint(decl), sep = "\n", file = stderr()) else show_usage(usage)
  }
  status
}

# Scripts parse the same declarations again and again in loops and tests:
# the line is made once per pair of texts (arg_try() keeps the last one),
# the script's name once per session.
generated_usage <- function(required, optional) {
  if (is.null(parsed$script)) parsed$script <- script_name()
  line <- usage_line(required, optional, parsed$script)
  # Malformed texts have no usage line; the parser reports them.
  parsed$generated <- if (is.na(line)) "" else line
  parsed$usage_required <- required
  parsed$usage_optional <- optional
  parsed$generated
}

#' @rdname arg_try
#' @export
#' @examples
#'
#' # In a script, arg_init() exits after help or a mistake unless a handler
#' # takes the condition; interactively it returns FALSE after help and
#' # signals an error after a mistake.
#' tryCatch(arg_init("--bogus", optional = "-v", usage = ""),
#'          tolvexArg_usage_error = function(e) conditionMessage(e))
arg_init <- function(args = arg_args(), required = "",
                     optional = "", usage = NULL, help = NULL, defaults = NULL,
                     choices = NULL, exclusive = NULL, metavar = NULL,
                     description = NULL, version = NULL, prog = NULL, epilog = NULL,
                     range = NULL, env = NULL, one_of = NULL, section = NULL,
                     deprecated = NULL, complete = NULL, type = NULL, count = NULL,
                     multiple = NULL) {
  # The shortest way of arg_try(), when the environment asks the run for
  # nothing either (completion, documentation, where the values came from).
  # The parse keeps its mistakes, to print them once no handler took them:
  # the checks and that request are one call, and the parse follows it at
  # once, so that nothing can fail between the request and the parse it is
  # for. The usage text is printed only later, if at all.
  if (nargs() + missing(args) + missing(required) + missing(optional) + missing(usage) == 4L &&
      is.null(commanded$stage) && quiet_plain_parse(args, required, optional, usage, run_variables)) {
    status <- .Call(C_rarg_parse, length(args), args, required, optional, "")
    if (is.null(usage)) usage <- plain_usage(required, optional)
    # As in arg_try().
    parsed$required <- required
    parsed$optional <- optional
    parsed$usage <- usage
    if (!is.null(parsed$decl) || !is.null(parsed$failure)) record_parse(required, optional, usage)
    if (status == ARG_OK) return(invisible(TRUE))
    if (status == ARG_HELP) hold_help(usage_text(usage))
    if (status == ARG_USAGE) keep_mistake(parsed_error())
    return(init_answer(status))
  }
  init_general(args, required, optional, usage, help, defaults, choices, exclusive, metavar,
               description, version, prog, epilog, range, env, one_of, section, deprecated,
               complete, type, count, multiple, !missing(args))
}

# Every other parse of arg_init(), kept apart as try_general() is, which
# it hands its parse: a dispatched command's own arguments are put in as
# `args` here, so that the parse takes `args` as given.
init_general <- function(args, required, optional, usage, help, defaults, choices, exclusive,
                         metavar, description, version, prog, epilog, range, env, one_of,
                         section, deprecated, complete, type, count, multiple, args_given) {
  complete_if_asked(list(required, optional, help, defaults, choices, exclusive, metavar,
                         description, version, prog, epilog, range, env, one_of,
                         section = section, deprecated = deprecated, complete = complete,
                         type = type, count = count, multiple = multiple))
  if (!args_given && !is.null(commanded$stage)) args <- command_args_or(args)
  # A mistake is printed once no handler takes it: the parse keeps it.
  parsed$deferred <- TRUE
  init_answer(try_general(args, required, optional, usage, help, defaults, choices, exclusive,
                          metavar, description, version, prog, epilog, range, env, one_of,
                          section, deprecated, complete, type, count, multiple, TRUE))
}

# What arg_init() makes of a parse's status: TRUE when it matched; help
# shown or a mistake reported (unless a handler takes them) otherwise.
init_answer <- function(status) {
  if (status == ARG_OK) {
    show_sources_if_asked()
    return(invisible(TRUE))
  }
  if (status == ARG_HELP) return(help_shown(parsed_help_topic()))
  if (status == ARG_USAGE) user_mistake(failure_message(), parsed$report)
  if (status == ARG_BAD_SPEC)
    stop("invalid argument specification (see the message above)", call. = FALSE)
  stop("out of memory while parsing the command line", call. = FALSE)
}

# The reason of the latest failed parse: the parser's error line without
# "Error: " and without the line that may follow it, or what the checks of
# declared values found.
failure_message <- function() {
  if (!is.null(parsed$failure)) return(parsed$failure)
  line <- parsed_error()
  sub("^Error: ", "", sub("\n.*", "", line, useBytes = TRUE), useBytes = TRUE)
}

# The parser outlives this namespace: a namespace unloaded takes its parse
# with it, so that one loaded again, whose record starts empty, agrees with
# every query that nothing is parsed. Doing it here rather than at load
# keeps loading free of work.
.onUnload <- function(libpath) parsed_drop()

# One line on the error stream per deprecated entry given, unless a handler
# muffles the warning (suppressWarnings()).
warn_deprecated <- function(model) warn_lines(model_deprecations(model))

warn_lines <- function(lines) {
  for (line in lines) {
    condition <- structure(class = c("tolvexArg_deprecated", "warning", "condition"),
                           list(message = line, call = NULL))
    withRestarts({
      signalCondition(condition)
      cat("Warning: ", line, "\n", sep = "", file = stderr())
    }, muffleWarning = function() NULL)
  }
}
