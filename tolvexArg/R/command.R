# Tools with commands (`tool.R summary ...`): the global options are parsed
# up to the command word, the rest is left for the command's own parse,
# which goes on below the levels read before it.

#' Tools with commands
#'
#' `arg_command()` parses the options that come before a command word
#' (`tool.R -v summary --column mpg data.csv`), checks the command word and
#' returns it. A command whose entries are declared in `commands` (its
#' `required` or `optional` given there) is declared once: `arg_command()`
#' also parses the arguments after the command word with those
#' declarations, as the command's own [arg_init()] would (help, mistakes,
#' typed values and checks, with the same exits), and its help page and
#' shell completion come from them. For any other command, the next
#' [arg_init()] or [arg_try()] parses the arguments after the command word
#' (unless given other `args`). Either way the program is named
#' `tool.R summary` in the command's usage line and help page.
#'
#' The global options are those before the command word; everything after
#' it belongs to the command's own parse, which goes on below the levels
#' read before it. After that parse, queries of a name that the command
#' does not declare are answered by the level above it that does: the
#' global level (`arg_flag("--verbose")`), or for a command within a command
#' the level whose options came before its word. [arg_list()] holds the
#' entries of every level (a deeper level's entry wins when two have one of
#' the same name). The parse after that one forgets the global level. A call
#' refused before it parses (an argument of the wrong kind, a mistake in
#' its declarations) leaves all of this as it stood.
#'
#' `tool.R --help` shows a page listing the commands with their
#' descriptions; `tool.R summary --help` and `tool.R help summary` show the
#' command's own page (answered by the command's parse), and `tool.R help
#' help` the tool's, unless the script declares a command named `help`
#' itself. A missing or unknown command is
#' a command-line error handled as [arg_init()] handles its own:
#' `Error: missing command` or `Error: unknown command 'sumary'` (with
#' `Did you mean 'summary'?` when a command is near), an error of class
#' `tolvexArg_usage_error`, then, unless a handler takes it, the usage line
#' and the `Try` line on the error stream and exit status 2 in a script. A
#' global option given after the command word, which the command does not
#' declare, is refused by the command's parse with a second line saying so:
#' `Error: unknown option '--verbose'`, then
#' `'--verbose' belongs before the command`; so is `--version` when the
#' tool has a version to show. A global option the script declares as
#' `--version` itself (such as `-v|--version`) shows `version`, when given,
#' before the command word is asked for.
#'
#' A command not declared in `commands` should call `arg_init()`, even with
#' nothing to declare: that is what rejects stray arguments after the
#' command word. A script may still call `arg_init()` for a command that
#' `commands` declares (as scripts written before did): that parse is taken
#' as the command's own, made as it is given, so the same declarations give
#' the same answers and other ones are parsed as they say; the global
#' level keeps answering, and the parse after it forgets it.
#'
#' @inheritParams arg_try
#' @param commands The tool's commands, by name: a named character vector
#'   of one-line descriptions, or a named list whose elements are either a
#'   description string or a list with any of `description`, `required`,
#'   `optional`, `help`, `defaults`, `choices`, `exclusive`, `metavar`,
#'   `range`, `env`, `one_of`, `epilog`, `section`, `deprecated`,
#'   `complete`, `type`, `count`, `multiple` and `commands`:
#'   the command's own declarations, each as [arg_init()] takes it. When
#'   `required` or `optional` is given, `arg_command()` parses the command
#'   with them; `description` is then shown on the command's help page too.
#'   A `help` that is one unnamed string is the command's line in the list
#'   of commands instead of `description` (either serves for both when the
#'   other is not given). `commands`, of the same form, gives the command
#'   commands of its own, to any depth: its `optional` entries are then
#'   options given between its word and theirs, parsed by `arg_command()`.
#'   The other fields need the entries they name. Every command's
#'   declarations are checked at each call, whichever command the user
#'   chose; a mistake in them is an error of class
#'   `tolvexArg_declaration_error` naming the command. A command's name is
#'   one word of letters, digits, `_`, `.` and `-`, not starting with `-`.
#' @param required,optional Single strings: the global entries, before the
#'   command word. Options only: the first operand is the command word, and
#'   no option may be listed by [arg_list()] as `command` or `rest`, the
#'   names of the command word and of the arguments after it.
#' @param usage A single string: the usage message shown instead of the
#'   generated page after `--help` and `help`, and after a mistake before
#'   the command word. The commands' own pages are theirs.
#' @param prog A single non-empty string: the program's name instead of the
#'   script's file name; a command's usage line and help page name it
#'   `PROG COMMAND`.
#'
#' @return The command's name, a single string; for a command within a
#'   command, the words of each level (`c("remote", "add")`). After help or the version
#'   (of the tool or of a command it parses) it behaves as [arg_init()]: a
#'   condition of class `tolvexArg_help`, then exit status 0 in a script
#'   unless a handler takes it, and `invisible(NA_character_)` otherwise.
#' @export
#' @examples
#' # Each command declared once: arg_command() parses its arguments too.
#' cmd <- arg_command(
#'   list(summary = list(description = "summarise numeric columns",
#'                       required = "files:+", optional = "-c|--column:1"),
#'        head = list(description = "show the first rows", required = "file",
#'                    optional = "-n|--lines:1", help = c("--lines" = "how many"),
#'                    defaults = list("--lines" = 10L))),
#'   args = c("-v", "head", "-n", "3", "data.csv"),
#'   optional = "-v|--verbose", help = c("--verbose" = "say more"))
#' cmd
#' arg_int("--lines")
#' arg_flag("--verbose")
#' str(arg_list())
#'
#' # A command left to its own arg_init().
#' cmd <- arg_command(c(summary = "summarise numeric columns"),
#'                    args = c("summary", "a.csv", "b.csv"), optional = "-v")
#' arg_init(required = "files:+", optional = "-c|--column:1")
#' arg_values("files")
#'
#' # A mistake in the command word is the user's, as in arg_init().
#' tryCatch(arg_command(c(summary = "summarise"), args = "sumary"),
#'          tolvexArg_usage_error = conditionMessage)
arg_command <- function(commands, args = arg_args(), required = "",
                        optional = "", help = NULL, defaults = NULL, choices = NULL,
                        exclusive = NULL, metavar = NULL, description = NULL,
                        version = NULL, prog = NULL, epilog = NULL, range = NULL,
                        env = NULL, one_of = NULL, usage = NULL, section = NULL,
                        deprecated = NULL, complete = NULL, type = NULL, count = NULL,
                        multiple = NULL) {
  commands <- command_table(commands)
  dispatch_tool(commands, args, required, optional, help, defaults, choices, exclusive,
                metavar, description, version, prog, epilog, range, env, one_of, usage,
                section = section, deprecated = deprecated, complete = complete, type = type,
                count = count, multiple = multiple)
}

# The dispatch itself: the global level's parse, each command level's
# options and word, then the chosen command's own parse when it declares
# entries.
dispatch_tool <- function(commands, args, required, optional, help, defaults, choices,
                          exclusive, metavar, description, version, prog, epilog, range, env,
                          one_of, usage, section = NULL,
                          deprecated = NULL, complete = NULL, type = NULL, count = NULL,
                          multiple = NULL) {
  check_args(args)
  check_string(required)
  check_string(optional)
  if (!is.null(usage)) check_string(usage)
  args <- native_texts(args)
  required <- native_texts(required)
  optional <- native_texts(optional)
  usage <- native_texts(usage)
  options_only(required, optional, NULL)
  # Read for the script's own name, not that of a dispatch still standing:
  # nothing of that dispatch may change before this call is sure to parse.
  if (is.null(prog) && !is.null(commanded$stage)) prog <- script_name()

  optional_all <- paste(optional, command_word_texts)
  key <- list(required, optional_all, help, defaults, choices, exclusive,
              c(metavar, command = "COMMAND", rest = "ARGS"), description, version,
              prog, epilog, range, env, one_of, command_rows(commands), section = section,
              deprecated = deprecated, complete = complete, type = type,
              count = count, multiple = multiple)
  complete_if_asked(key, commands)
  decl <- declaration(key)
  forget_command()

  chosen <- dispatch_level(commands, args, required, optional_all, usage, decl)
  if (is.null(chosen)) return(invisible(NA_character_))
  commanded$outer <- list(decl)
  commanded$rest <- chosen$rest
  commanded$prog <- paste(decl$prog, chosen$word)
  commanded$stage <- "dispatched"
  path <- chosen$word
  own <- commands[[chosen$word]]
  # A command with commands of its own: its options, then its command word.
  while (!is.null(own$commands)) {
    command_level_args(TRUE)
    key <- level_key(own)
    decl <- declaration(key)
    chosen <- dispatch_level(own$commands, commanded$rest, "", key[[2L]], NULL, decl)
    if (is.null(chosen)) return(invisible(NA_character_))
    commanded$outer <- c(commanded$outer, list(decl))
    commanded$rest <- chosen$rest
    commanded$prog <- paste(decl$prog, chosen$word)
    # The next parse is the chosen command's, in place of this one.
    commanded$owned <- TRUE
    path <- c(path, chosen$word)
    own <- own$commands[[chosen$word]]
  }
  if (declares_entries(own)) {
    # Parsed as the command's own arg_init() would parse it: help, mistakes
    # and exits included.
    done <- arg_init(commanded$rest, required = own$required %||% "",
                     optional = own$optional %||% "", help = own$help,
                     defaults = own$defaults, choices = own$choices,
                     exclusive = own$exclusive, metavar = own$metavar,
                     description = own$description, epilog = own$epilog, range = own$range,
                     env = own$env, one_of = own$one_of, section = own$section,
                     deprecated = own$deprecated, complete = own$complete, type = own$type,
                     count = own$count, multiple = own$multiple)
    if (!isTRUE(done)) return(invisible(NA_character_))
    # A script written to parse the command itself still may: its parse
    # is taken as the command's own, in place of this one.
    commanded$owned <- TRUE
  }
  path
}

# One level's parse up to its command word: its options, then the word,
# checked. Returns the word and the arguments after it, or NULL once help
# or the version was shown.
dispatch_level <- function(commands, args, required, optional_all, usage, decl) {
  status <- declared_parse(args, required, optional_all, usage, decl, quiet = TRUE, hold = TRUE)
  if (status == ARG_HELP) return(command_help_shown(parsed_help_topic()))
  if (status == ARG_USAGE) user_mistake(failure_message(), parsed$report)
  if (status != ARG_OK) stop_bad_parse(status)
  # A version option the script declares itself answers before the
  # command word is asked for, as the built-in one does.
  if (own_version_asked(decl)) {
    parsed_drop()
    cat(decl$prog, " ", decl$version, "\n", sep = "")
    return(command_help_shown("version"))
  }

  word <- parsed_get("command")
  rest <- parsed_values("rest")
  if (is.na(word)) command_mistake(decl, "missing command")
  if (word == "help" && is.null(commands[["help"]])) {
    # "help", "help --help" and "help help" are about this level.
    if (!length(rest) || rest[[1L]] %in% c("-h", "--help", "help")) {
      parsed_drop()
      level_help(decl)
      return(command_help_shown("help"))
    }
    word <- rest[[1L]]
    # "help remote add" is "remote help add".
    rest <- if (length(rest) > 1L && !is.null(commands[[word]]$commands))
      c("help", rest[-1L]) else "--help"
  }
  if (is.null(commands[[word]]))
    command_mistake(decl, sprintf("unknown command '%s'", word), command_suggestion(word, commands))
  show_sources_if_asked(c("command", "rest"), word)
  list(word = word, rest = rest)
}

own_version_asked <- function(decl) {
  !is.null(decl$version) && model_declares(decl$model, "--version") &&
    isTRUE(parsed_count("--version") > 0L)
}

# The page of the level just parsed, as its --help shows it: the script's
# usage text when it gave one.
level_help <- function(decl) {
  hold_help(if (isTRUE(parsed$page)) paste0(help_page(decl), "\n", collapse = "")
            else usage_text(parsed$usage))
}

command_suggestion <- function(word, commands) {
  words <- names(commands)
  if (is.null(commands[["help"]])) words <- c(words, "help")
  nearest <- suggest_name(word, "", paste(words, collapse = " "))
  if (anyNA(nearest)) NULL else suggestion_text(nearest)
}

# As the parser reports a mistake of the level just parsed: the error
# line, a suggestion, and what its parse shows after an error (the usage
# line and the Try line, or the script's usage text); the parse is then
# undone.
command_mistake <- function(decl, problem, suggestion = NULL) {
  parsed_drop()
  record_failure(problem)
  user_mistake(problem, paste0(paste0(c(paste0("Error: ", problem), suggestion), "\n",
                                      collapse = ""), complaint_text()))
}

command_help_shown <- function(topic) {
  help_shown(topic)
  invisible(NULL)
}

stop_bad_parse <- function(status) {
  if (status == ARG_BAD_SPEC)
    stop("invalid argument specification (see the message above)", call. = FALSE)
  stop("out of memory while parsing the command line", call. = FALSE)
}
