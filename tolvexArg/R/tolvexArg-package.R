#' tolvexArg: command-line arguments for R scripts
#'
#' A script declares each option and operand with one call to
#' [arg_option()] or [arg_operand()] and gets every value back in a list
#' from [arg_parse()]; or it declares what its command line must carry and
#' what it may carry in two short texts, calls [arg_init()], and asks for
#' values with [arg_get()], [arg_int()], [arg_values()], [arg_present()] or
#' [arg_list()]. Both forms read the entries in the syntax below, and
#' [arg_stop()] reports the script's own checks as a command-line mistake. The parser runs in native code (package \pkg{tolvexUtils}),
#' and loading the package loads nothing beyond base, so a script started
#' with `Rscript --default-packages=base` stays fast.
#'
#' @section Declaring arguments:
#' Each text lists entries separated by white space; `required` lists
#' what must be given, `optional` what may be. An entry is one or more
#' names joined by `|` (aliases of one entry), optionally followed by `:`
#' and an arity:
#'
#' \tabular{ll}{
#'   `-v` \tab a short option; with no arity, a flag taking no value \cr
#'   `--verbose` \tab a long option \cr
#'   `-o|--out:1` \tab aliases: one option answering to either name, with one value \cr
#'   `-pc:1` \tab a single-dash name of several characters, given as `-pc 1000` or `-pc=1000` \cr
#'   `--pair:2` \tab exactly two values per occurrence \cr
#'   `-n:+` \tab one or more values \cr
#'   `--tag:*` \tab any number of values \cr
#'   `--color:?` \tab a value only when attached (`--color=always`, `-calways`); a bare `--color` has none \cr
#'   `--[no-]grid` \tab a pair of flags, `--grid` and `--no-grid`; the last one given wins \cr
#'   `input` \tab an operand (a positional argument), one value by default \cr
#'   `files:+`, `files:*` \tab an operand taking the rest \cr
#'   `src:+ dest` \tab operands after a `+`/`*` one take what they need from the end \cr
#'   `src:? dest` \tab an operand of one value or none, in declared order: `[SRC] DEST` \cr
#'   `rest:...` \tab a remainder: every argument from where it starts, verbatim \cr
#' }
#'
#' One difference between the two forms: in the texts, a name without an
#' arity (`-v`, `--dry-run`) is a flag taking no value; in [arg_option()]
#' it takes one value, as in other parsers, unless declared a flag:
#' \tabular{ll}{
#'   texts of [arg_init()] \tab [arg_option()] \cr
#'   `-q|--quiet` (a flag) \tab `arg_option("-q|--quiet", flag = TRUE)`, or `default = FALSE` \cr
#'   `-v` counted by [arg_count()] \tab `arg_option("-v", count = TRUE)`: `3L` for `-vvv` \cr
#'   `-c|--column:1` \tab `arg_option("-c|--column")` (or `"-c|--column:1"`) \cr
#'   `--tag:1` and [arg_values()] \tab `arg_option("--tag", multiple = TRUE)` \cr
#' }
#' Arities written out (`:2`, `:+`, `:*`, `:?`) and `--[no-]word` pairs
#' mean the same in both forms.
#'
#' Long names, and single-dash names of several characters, are matched
#' whole; any other word after one dash is a cluster of one-character names
#' (`-abc` is `-a -b -c`). A declared `-pc` is matched before a cluster is
#' split, so beside `-p` and `-c` the word `-pc` is always that one option:
#' the two flags are then given as `-p -c` or `-cp`. Operands
#' take the arguments that are not options, in declared order (required
#' ones first). At most one operand may take `+` or `*`; operands of fixed
#' arity after it take their values from the end, as `cp` does. An operand
#' with `?` (written among the required ones, in the place it fills) takes
#' a word only when enough remain for the required operands after it:
#' with `src:? dest`, `tool a` gives `dest` the `a`, `tool a b` gives
#' `src` the `a`. A
#' remainder (`...`) must be the last operand: it starts right after the
#' operands before it are filled, or at the first operand when there are
#' none, and takes every later argument as it is, options and `--`
#' included (the command word of a tool with commands, arguments passed
#' through to another program). An entry is malformed, and the parse
#' returns status 3, when it has an empty name, `-` or `--` alone as a
#' name, an unknown arity, a name declared twice (a pair's `--no-word`
#' included), an operand of arity 0, a second `+`/`*` operand, an
#' operand after a remainder, a remainder after a `?` operand, an option with `...`, or a pair with values.
#'
#' @section The command line:
#' `--out=x.csv` and `--out x.csv` give a value; `-ox.csv` and `-o=x.csv`
#' too (`-o==x` gives `=x`, `-vo=x.csv` is `-v -o x.csv`), and `-abc`
#' is `-a -b -c`. An option of fixed arity takes the next arguments whatever
#' they look like (`--offset -3`, `--pattern -x` when `-x` is not declared),
#' except a word that names a declared option: `--out -v` is
#' `Error: option '--out' needs 1 value` rather than a file named `-v`, and
#' `--out=-v` says that one is meant. `+` and `*` take arguments up to the
#' next option or `--`.
#' `--` ends the options, `-` alone is an operand, and negative numbers
#' such as `-3` or `-2.5e3` are values, not options (unless the script
#' declares a digit as a short option). Repeated options accumulate
#' their values: [arg_values()] gives them all, while [arg_get()] and the
#' typed getters take the last occurrence of an option of fixed arity
#' (`-o a.png --out=b.png` gives `b.png`); [arg_count()] counts
#' occurrences (`3` for `-vvv`). `-h` and `--help` ask for help unless the
#' script declares them, and never fail on missing required entries. An
#' unknown option close to a declared one (a prefix of it, or at most two
#' edits away) gets a second line naming every one equally close:
#' `Did you mean '--column'?`, `Did you mean '--omega-a' or '--omega-c'?`;
#' so does a mistyped single-dash name of several letters (`-pd` beside
#' `-pc` and `-pm`), and a value close to one of its `choices`. A missing
#' required option is named by all its names (`'-c/--column'`), and two
#' options of a group by the names the command line gave them.
#'
#' @section Declarations beyond the texts:
#' [arg_init()] and [arg_try()] also take `help` (a line per entry),
#' `defaults` (typed values: integer, double, character or logical),
#' `type` (the type of an entry without a default), `count`, `multiple`,
#' `choices` (whose own type, such as integer for `1:3`, types an entry
#' that has none), `exclusive` groups, `metavar`, `description` and
#' `version`.
#' Values that do not convert, values outside their choices and two
#' options of one exclusive group are command-line errors at parse time.
#' With `help`, `description` or `version` (and no `usage`), `--help`
#' prints a page generated from the declarations, wrapped at the terminal
#' width, and a mistake shows the `Error:` line, the usage line and
#' `Try 'PROG --help' for more information.`
#'
#' @section Statuses and output:
#' [arg_try()] returns `0` when the command line matches; `1` after help
#' (the usage message on standard output); `2` after a mistake in the
#' command line (one line such as `Error: unknown option '--foo'`, then the
#' usage message, on the error stream); `3` for a malformed specification
#' text (`Error: invalid argument specification: ENTRY`); `4` when memory
#' ran out.
#'
#' @section Conditions and exiting from a script:
#' [arg_init()] first signals a condition: an error of class
#' `tolvexArg_usage_error` after a mistake in the command line (its message
#' is the reason, its field `status` 2), a condition of class
#' `tolvexArg_help` after help or the version. `tryCatch()`,
#' `withCallingHandlers()`, test frameworks and callr see it in any
#' session. When no handler took it, a script (a non-interactive session)
#' quits R with exit status 2 after a mistake and 0 after help, as
#' command-line tools do; interactively, help returns `FALSE` and a mistake
#' stays an error. A value that [arg_int()] or [arg_num()] cannot convert
#' is handled the same way. The script's own mistakes are errors of class
#' `tolvexArg_declaration_error` (a query of an undeclared name, keys of
#' `help`, `defaults`, `choices`, `exclusive` or `metavar` that name no
#' entry, a default of the wrong kind, a default on a required entry, an
#' empty `metavar`) and `tolvexArg_not_parsed` (a query
#' before any successful parse).
#'
#' @section Errors of the script:
#' An argument of the wrong kind (say, a number where a string belongs)
#' raises an error of class `tolvexArg_arg_error`, whichever function or
#' routine was given it. A parse started from R code that runs while another
#' parse is under way (an interrupt handler, a timer callback of an event
#' loop, while help is being written) is refused with an error, and the
#' running parse carries on unharmed.
#'
#' Texts in another encoding than the session's (Latin-1 in a UTF-8 session)
#' are converted before they reach the parser, so values come back as valid
#' text, equal to what was given.
#'
#' @section The package's native routines:
#' The R functions above parse through the package's own native library,
#' which registers five `.Call` routines and nothing else: `rarg_parse`
#' (count, arguments, the two texts, the usage message; the parser's
#' status), `rarg_isInit`, `rarg_get` (name), `rarg_getPos` (name,
#' position) and `rarg_present` (name). They are reached only through the
#' symbol objects of the namespace (`tolvexArg:::C_rarg_get`), never by a
#' name string. The routines answer as the parser does and no more:
#' `rarg_get` gives the value at position 1, the first value given, where
#' [arg_get()] gives the last occurrence of a repeated option of fixed
#' arity (`-o a.png --out=b.png`: `"a.png"` from the routine, `"b.png"`
#' from [arg_get()]); both are kept, the routine for code that speaks to
#' the parser directly, [arg_get()] for scripts. A value query of a routine
#' while nothing is parsed writes
#' `Error: arg_init()/arg_try() has not been called` on the error stream
#' and returns `NULL`, where the R functions raise `tolvexArg_not_parsed`.
#'
#' @section Commands:
#' A tool with commands (`tool.R summary ...`, `tool.R head ...`) calls
#' [arg_command()] for the options before the command word. A command
#' declared there with its entries is parsed by that same call; any other
#' calls its own [arg_init()], which parses what follows the command word.
#' A command may have commands of its own, to any depth (`tool.R remote add
#' origin`), given in its `commands` field, in [arg_command()] as in
#' [arg_parse()].
#'
#' @section Shell completion:
#' Run with the environment variable `TOLVEXARG_COMPLETE` set to `bash`,
#' `zsh` or `fish`, a script built on [arg_init()] or [arg_command()]
#' prints a completion script for itself on standard output and quits with
#' status 0 at that call, instead of doing its work; any other value is an
#' error. The completion offers the declared options by every alias (not
#' again once given, unless their values add up, nor beside an exclusive
#' partner already given), the `choices` of an option as its values, else
#' what its `complete` declares (see [arg_option()]): files matching a
#' pattern, directories, nothing, fixed words, or the words the tool's own
#' function gives; a number entry gets no file names, any other entry
#' files. Then the commands, and after a command the options declared for
#' it in `commands` (see \code{\link[tolvexUtils]{model_completion_script}}).
#' It is generated once and needs no R while the user types, except for an
#' entry completed by a function: the script then runs the tool with
#' `TOLVEXARG_COMPLETE_ENTRY`, `TOLVEXARG_COMPLETE_COMMAND` and
#' `TOLVEXARG_COMPLETE_WORD` set (the word typed, passed as data), for at
#' most two seconds where `timeout` exists, and offers the lines it prints.
#' Install it once, for bash:
#' \preformatted{
#' TOLVEXARG_COMPLETE=bash Rscript tool.R > ~/.local/share/bash-completion/completions/tool.R
#' }
#' for zsh into a file `_tool.R` in a folder of `$fpath`, for fish into
#' `~/.config/fish/completions/tool.R.fish`. The shell completes the program
#' by its name, `tool.R` (on the `PATH`, or as `./tool.R`), and after
#' `Rscript` (`Rscript tool.R <Tab>`) once the script is loaded: sourced in
#' bash and fish, sourced or in `$fpath` in zsh. An interactive session
#' leaves the variables alone and parses
#' as usual, so that a console which inherited it does not end at its first
#' parse; there, call \code{tolvexUtils::model_completion_script()} directly.
#'
#' @section Documentation:
#' Run with `TOLVEXARG_DOC` set to `man`, `md` or `rd`, such a script
#' prints its manual page (roff), a Markdown page or an Rd file for the
#' package that ships it, and quits with status 0, as for completion: the
#' usage line, the description, every entry with its notes (required,
#' default, choices, range, environment variable), the commands with their
#' own entries, and the epilog (see
#' \code{\link[tolvexUtils]{model_documentation}}).
#'
#' @examples
#' # In a script this would read commandArgs(trailingOnly = TRUE).
#' arg_try(c("-v", "--out", "x.csv", "data.csv"),
#'         required = "input --out|-o:1", optional = "-v|--verbose")
#' arg_get("--out")
#' arg_flag("--verbose")
#' str(arg_list())
#' @useDynLib tolvexArg, .registration = TRUE, .fixes = "C_"
#' @rawNamespace importFrom(tolvexUtils,
#'   answer_version_once, arm_commands, ask_at, ask_count, ask_declared, ask_environment,
#'   ask_flag, ask_get, ask_texts, ask_values, command_result, command_tree, convert_values,
#'   declare_entries, declare_model,
#'   declared_entries, model_values,
#'   model_check, model_complaint, model_completion_script, model_declares,
#'   model_deprecations, model_documentation, model_help, model_usage_line,
#'   parsed_at, parsed_continue, parsed_count, parsed_declared, parsed_drop, parsed_error,
#'   parsed_flag, parsed_get, parsed_help_topic, parsed_level,
#'   parsed_suggestion, parsed_typed_name, parsed_values,
#'   quiet_mistakes, quiet_plain_parse, suggest_name, terminal_width, usage_line)
"_PACKAGE"

