# Tools with commands (`tool.R summary ...`): the global options are parsed
# up to the command word, the rest is left for the command's own parse,
# and the global level keeps answering queries after that parse.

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
#' it belongs to the command's own parse. After that parse, queries of a
#' name that the command does not declare are answered by the global level
#' (`arg_flag("--verbose")`), and [arg_list()] holds the entries of both
#' levels (the command's own entry wins when both have one of the same
#' name). The parse after that one forgets the global level. A call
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

# The dispatch itself, for arg_command() and arg_parse(): `collect`, when
# given, is called after each level's parse has passed, with NULL for the
# global level and the command's entry for each command on the path, so
# that arg_parse() reads each level's values while that level answers.
dispatch_tool <- function(commands, args, required, optional, help, defaults, choices,
                          exclusive, metavar, description, version, prog, epilog, range, env,
                          one_of, usage, collect = NULL, section = NULL,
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

  optional_all <- paste(optional, "command rest:...")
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
  if (!is.null(collect)) collect(NULL)
  commanded$global <- level_record()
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
    if (!is.null(collect)) collect(own)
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
    if (!is.null(collect)) collect(own)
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

`%||%` <- function(x, y) if (is.null(x)) y else x

declares_entries <- function(entry) !is.null(entry$required) || !is.null(entry$optional)

# Where the dispatch stands: NULL (none), "dispatched" (the global level is
# the latest parse), "parsed" (the command's own parse followed; the global
# level answers what it does not declare) or "inside" (a query is being
# answered by the global level).
commanded <- new.env(parent = emptyenv())

# ---- Reading the commands ----------------------------------------------------------

command_fields <- c("description", "required", "optional", "help", "defaults", "choices",
                    "exclusive", "metavar", "range", "env", "one_of", "epilog", "commands",
                    "section", "deprecated", "complete", "type", "count", "multiple")

# `path`: the words of the command these commands belong to, for messages.
command_table <- function(commands, path = character()) {
  if (is.character(commands) && !is.object(commands)) commands <- as.list(commands)
  names <- names(commands)
  if (!is.list(commands) || is.object(commands) || !length(commands) || is.null(names) ||
      anyNA(names)) {
    if (!length(path)) stop_arg("commands", "a named character vector or a named list", commands)
    stop_declaration(sprintf("the commands of command '%s' must be a named list",
                             paste(path, collapse = " ")))
  }
  check_command_names(names, path)
  # By position: looking each name up would cost the square of their number.
  table <- vector("list", length(commands))
  for (k in seq_along(commands)) {
    entry <- commands[[k]]
    at <- c(path, names[[k]])
    sub <- if (is.list(entry) && !is.object(entry) && !is.null(entry[["commands"]]))
      command_table(entry[["commands"]], at)
    table[[k]] <- command_entry(entry, at, sub)
  }
  names(table) <- names
  table
}

check_command_names <- function(names, path) {
  bad <- !grepl("^[[:alnum:]_.][[:alnum:]_.-]*$", names)
  if (any(bad))
    stop_declaration(sprintf("command '%s' must be one word of letters, digits, '_', '.' and '-'",
                             paste(c(path, names[bad][[1L]]), collapse = " ")))
  if (anyDuplicated(names))
    stop_declaration(sprintf("`commands` names '%s' twice",
                             paste(c(path, names[anyDuplicated(names)]), collapse = " ")))
}

# A command's fields, checked, with its commands already read (`sub`). A
# `help` that is one unnamed string (or `brief`) is the command's line in
# the list of commands; `description` is shown on its own page; either
# stands for the other when it is not given.
command_entry <- function(entry, path, sub = NULL, brief = NULL) {
  name <- paste(path, collapse = " ")
  if (is.character(entry) && length(entry) == 1L && !is.na(entry))
    return(list(description = entry, brief = entry))
  if (!is.list(entry) || is.object(entry) || (length(entry) && is.null(names(entry))))
    stop_declaration(sprintf(
      "command '%s' must be a description or a list of %s", name,
      paste(command_fields, collapse = ", ")))
  fields <- names(entry)
  unknown <- setdiff(fields, command_fields)
  if (length(unknown))
    stop_declaration(sprintf("command '%s' has an unknown field '%s'", name, unknown[[1L]]))
  if (anyDuplicated(fields))
    stop_declaration(sprintf("command '%s' gives the field '%s' twice", name,
                             fields[anyDuplicated(fields)]))
  line <- entry$help
  if (is.character(line) && length(line) == 1L && is.null(names(line)) && !is.na(line)) {
    entry$help <- NULL
    brief <- line
  }
  for (field in c("description", "required", "optional")) {
    value <- entry[[field]]
    if (!is.null(value) && !(is.character(value) && length(value) == 1L && !is.na(value)))
      stop_declaration(sprintf("the %s of command '%s' must be a single string", field, name))
  }
  entry$commands <- sub
  if (!is.null(sub)) {
    options_only(native_texts(entry$required %||% ""), native_texts(entry$optional %||% ""),
                 name)
    # Parsed for its options and its command word, as the tool's level is.
    entry$optional <- entry$optional %||% ""
  }
  if (declares_entries(entry)) attr(entry, "model") <- command_declaration(entry, name)
  else if (length(setdiff(names(entry), "description")))
    stop_declaration(sprintf(
      "command '%s' gives %s without its entries: declare them in `required` or `optional`",
      name, paste0("`", setdiff(names(entry), "description")[[1L]], "`")))
  entry$brief <- brief %||% entry$description
  if (is.null(entry$description)) entry$description <- brief
  entry
}

# A command's declarations are checked when the tool starts, whichever
# command its user chose: a mistake in one is the script's, named by its
# command, as arg_init() would name it. Returns the model, which the
# command's completion reads.
command_declaration <- function(entry, name) {
  key <- level_key(entry)
  # Malformed texts, an argument of the wrong kind or a key not declared.
  tryCatch({
    declared_entries(key[[1L]], key[[2L]])
    do.call(read_declaration, key)$model
  }, error = function(e) {
    stop_declaration(sprintf("command '%s': %s", name, conditionMessage(e)))
  })
}

# What read_declaration() takes for a command's own parse: a command with
# commands of its own takes its command word and the rest as the tool's
# level does, and lists its commands on its page.
level_key <- function(entry) {
  optional <- native_texts(entry$optional %||% "")
  metavar <- entry$metavar
  rows <- NULL
  if (!is.null(entry$commands)) {
    optional <- paste(optional, "command rest:...")
    metavar <- c(metavar, command = "COMMAND", rest = "ARGS")
    rows <- command_rows(entry$commands)
  }
  list(native_texts(entry$required %||% ""), optional, entry$help, entry$defaults,
       entry$choices, entry$exclusive, metavar, entry$description, NULL, NULL, entry$epilog,
       entry$range, entry$env, entry$one_of, rows, section = entry$section,
       deprecated = entry$deprecated, complete = entry$complete, type = entry$type,
       count = entry$count, multiple = entry$multiple)
}

command_rows <- function(commands) {
  rows <- vector("list", length(commands))
  for (k in seq_along(commands)) rows[[k]] <- c(names(commands)[[k]], commands[[k]]$brief %||% "")
  if (is.null(commands[["help"]])) rows <- c(rows, list(c("help COMMAND", help_command_text)))
  rows
}

help_command_text <- "show the help of a command"

# A level that takes a command word declares options only, and no option
# listed under a name that the word and its arguments are listed under.
# `name`: the command the level belongs to, NULL for the tool's.
options_only <- function(required, optional, name) {
  entries <- tryCatch(declared_entries(required, optional), error = function(e) NULL)
  if (is.null(entries)) return(invisible())
  if (any(entries$operand)) {
    operand <- entries$names[entries$operand][[1L]]
    stop_declaration(if (is.null(name)) sprintf(paste(
      "arg_command() declares options only: the first operand is the command word,",
      "so '%s' belongs to a command"), operand) else sprintf(paste(
      "command '%s' has commands of its own: its first operand is their command word,",
      "so '%s' belongs to one of them"), name, operand))
  }
  listed <- vapply(entry_names(entries$names), list_name, "")
  taken <- listed %in% reserved_names
  if (any(taken))
    stop_declaration(sprintf(paste0(
      if (is.null(name)) "" else sprintf("command '%s': ", name),
      "option '%s' would be listed as '%s', the name of the command word and its ",
      "arguments: give it another long name"), entries$names[taken][[1L]], listed[taken][[1L]]))
}

# The names a level that takes a command word gives the word and the
# arguments after it.
reserved_names <- c("command", "rest")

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

# ---- The command's own parse -------------------------------------------------------

# Called by every arg_try() while a dispatch is remembered, once nothing
# can refuse the call: the first parse after arg_command() is the
# command's own (and the script's first one too when arg_command() parsed
# the command from its declarations), any later one ends the dispatch. So
# does a parse made while the global level answers a query, from a
# handler: that parse stands. `awaited`: what awaiting_command_parse()
# said before the call checked its arguments.
command_level_args <- function(awaited) {
  if (awaited) {
    # The global parse is kept aside, not parsed again, for the queries it
    # answers after the command's own parse; until then it is the parse.
    if (identical(commanded$stage, "dispatched")) parsed_hold()
    commanded$stage <- "parsed"
    commanded$owned <- NULL
    name_program(commanded$prog)
    return(invisible(TRUE))
  }
  forget_command()
  invisible(FALSE)
}

awaiting_command_parse <- function() {
  identical(commanded$stage, "dispatched") ||
    identical(commanded$stage, "parsed") && isTRUE(commanded$owned)
}

# What arg_init() parses by default: the arguments after the command word
# when a dispatch waits for its command's parse.
command_args_or <- function(args) {
  if (awaiting_command_parse()) commanded$rest else args
}

forget_command <- function() {
  if (is.null(commanded$stage)) return(invisible())
  commanded$stage <- NULL
  commanded$global <- NULL
  parsed_release()
  commanded$rest <- NULL
  commanded$owned <- NULL
  commanded$outer <- NULL
  name_program(NULL)
}

# A global option typed after the command word is refused by the
# command's parse; its user is told where it belongs, on the line after
# the parser's error line.
misplaced_global <- function(error) {
  if (!identical(commanded$stage, "parsed")) return(error)
  first <- sub("\n.*", "", error, useBytes = TRUE)
  name <- sub("^Error: unknown option '(.*)'$", "\\1", first, useBytes = TRUE)
  if (identical(name, first)) return(error)
  outer <- FALSE
  for (decl in commanded$outer) outer <- outer || level_answers(decl, name)
  if (!outer) return(error)
  after <- sub("^[^\n]*", "", error, useBytes = TRUE)
  paste0(first, "\n'", name, "' belongs before the command", after)
}

# Whether a level takes the option `name`: declared, or its version
# request when it has a version to show.
level_answers <- function(decl, name) {
  if (model_declares(decl$model, name)) return(TRUE)
  if (is.null(decl$version) || model_declares(decl$model, "--version")) return(FALSE)
  name == "--version" || (name == "-V" && !model_declares(decl$model, "-V"))
}

# The usage line and help page are cached per declaration, not per program
# name, so the caches go with the name.
name_program <- function(prog) {
  parsed$script <- prog
  parsed$decl_key <- NULL
  parsed$usage_required <- NULL
}

# ---- Queries answered by the global level -----------------------------------------

global_level_declares <- function(name) {
  identical(commanded$stage, "parsed") && is.character(name) && length(name) > 0L &&
    !is.na(name[[1L]]) && nzchar(name[[1L]]) &&
    model_declares(commanded$global$decl$model, name[[1L]]) && .Call(C_rarg_isInit)
}

# Runs the query that failed (the function of `frame`, with the arguments
# it was given) against the global level, and returns its answer from that
# query, so that every query function needs nothing but its usual
# query_failed() call.
answer_from_global_level <- function(query, frame) {
  args <- list()
  for (arg in names(formals(query)))
    if (!eval(call("missing", as.name(arg)), frame)) args[arg] <- list(get(arg, envir = frame))
  value <- in_global_level(do.call(query, args))
  do.call("return", list(value), envir = frame)
}

# The global level answers for the time of `code`: its held parse and its
# record trade places with the command's, and trade back after.
in_global_level <- function(code) {
  command <- level_record()
  commanded$stage <- "inside"
  back <- function() {
    # A handler that parsed meanwhile ended the dispatch: its parse stands.
    if (!identical(commanded$stage, "inside")) return()
    parsed_swap()
    restore_record(command)
    commanded$stage <- "parsed"
  }
  on.exit(back())
  parsed_swap()
  restore_record(commanded$global)
  # An error does not come back here: the handlers it meets see the
  # command's level, as the script left it.
  withCallingHandlers(code, error = function(e) back())
}

# arg_list() of the command's parse, with the global entries before its
# own; the command word and its arguments are not entries of the script.
with_global_entries <- function(values) {
  if (!identical(commanded$stage, "parsed") || !.Call(C_rarg_isInit)) return(values)
  global <- in_global_level(arg_list())
  global <- global[setdiff(names(global), c("command", "rest", names(values)))]
  c(global, values)
}
