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
#' name). The parse after that one forgets the global level.
#'
#' `tool.R --help` shows a page listing the commands with their
#' descriptions; `tool.R summary --help` and `tool.R help summary` show the
#' command's own page (answered by the command's parse), unless the script
#' declares a command named `help` itself. A missing or unknown command is
#' a command-line error handled as [arg_init()] handles its own:
#' `Error: missing command` or `Error: unknown command 'sumary'` (with
#' `Did you mean 'summary'?` when a command is near), an error of class
#' `tolvexArg_usage_error`, then, unless a handler takes it, the usage line
#' and the `Try` line on the error stream and exit status 2 in a script. A
#' global option given after the command word, which the command does not
#' declare, is refused by the command's parse with a second line saying so:
#' `Error: unknown option '--verbose'`, then
#' `'--verbose' belongs before the command`.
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
#'   `range`, `env`, `one_of`, `epilog`, `type`, `count` and `multiple`:
#'   the command's own declarations, each as [arg_init()] takes it. When
#'   `required` or `optional` is given, `arg_command()` parses the command
#'   with them; `description` is then shown on the command's help page too.
#'   The other fields need the entries they name. Every command's
#'   declarations are checked at each call, whichever command the user
#'   chose; a mistake in them is an error of class
#'   `tolvexArg_declaration_error` naming the command. A command's name is
#'   one word of letters, digits, `_`, `.` and `-`, not starting with `-`.
#' @param required,optional Single strings: the global entries, before the
#'   command word. Options only: the first operand is the command word.
#' @param prog A single non-empty string: the program's name instead of the
#'   script's file name; a command's usage line and help page name it
#'   `PROG COMMAND`.
#'
#' @return The command's name, a single string. After help or the version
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
arg_command <- function(commands, args = commandArgs(trailingOnly = TRUE), required = "",
                        optional = "", help = NULL, defaults = NULL, choices = NULL,
                        exclusive = NULL, metavar = NULL, description = NULL,
                        version = NULL, prog = NULL, epilog = NULL, range = NULL,
                        env = NULL, one_of = NULL, type = NULL, count = NULL,
                        multiple = NULL) {
  commands <- command_table(commands)
  check_args(args)
  check_string(required)
  check_string(optional)
  forget_command()
  args <- native_texts(args)
  required <- native_texts(required)
  optional <- native_texts(optional)
  global_operands_refused(required, optional)

  optional_all <- paste(optional, "command rest:...")
  key <- list(required, optional_all, help, defaults, choices, exclusive,
              c(metavar, command = "COMMAND", rest = "ARGS"), description, version,
              prog, epilog, range, env, one_of, command_rows(commands), type = type,
              count = count, multiple = multiple)
  complete_if_asked(key, completion_commands(commands))
  decl <- declaration(key)

  status <- declared_parse(args, required, optional_all, NULL, decl, quiet = TRUE)
  if (status == ARG_HELP) return(command_help_shown(parsed_help_topic()))
  if (status == ARG_USAGE) user_mistake(failure_message(), parsed$report)
  if (status != ARG_OK) stop_bad_parse(status)

  word <- parsed_get("command")
  rest <- parsed_values("rest")
  if (is.na(word)) command_mistake(decl, "missing command")
  if (word == "help" && is.null(commands[["help"]])) {
    if (!length(rest) || rest[[1L]] %in% c("-h", "--help")) {
      parsed_drop()
      cat(help_page(decl), sep = "\n")
      return(command_help_shown("help"))
    }
    word <- rest[[1L]]
    rest <- "--help"
  }
  if (is.null(commands[[word]]))
    command_mistake(decl, sprintf("unknown command '%s'", word), command_suggestion(word, commands))

  commanded$global <- level_record()
  commanded$rest <- rest
  commanded$prog <- paste(decl$prog, word)
  commanded$stage <- "dispatched"
  own <- commands[[word]]
  if (declares_entries(own)) {
    # Parsed as the command's own arg_init() would parse it: help, mistakes
    # and exits included.
    done <- arg_init(rest, required = own$required %||% "", optional = own$optional %||% "",
                     help = own$help, defaults = own$defaults, choices = own$choices,
                     exclusive = own$exclusive, metavar = own$metavar,
                     description = own$description, epilog = own$epilog, range = own$range,
                     env = own$env, one_of = own$one_of, type = own$type, count = own$count,
                     multiple = own$multiple)
    if (!isTRUE(done)) return(invisible(NA_character_))
    # A script written to parse the command itself still may: its parse
    # is taken as the command's own, in place of this one.
    commanded$owned <- TRUE
  }
  word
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
                    "exclusive", "metavar", "range", "env", "one_of", "epilog", "type", "count",
                    "multiple")

command_table <- function(commands) {
  if (is.character(commands) && !is.object(commands)) commands <- as.list(commands)
  names <- names(commands)
  if (!is.list(commands) || is.object(commands) || !length(commands) || is.null(names) ||
      anyNA(names))
    stop_arg("commands", "a named character vector or a named list", commands)
  bad <- !grepl("^[[:alnum:]_.][[:alnum:]_.-]*$", names)
  if (any(bad))
    stop_declaration(sprintf("command '%s' must be one word of letters, digits, '_', '.' and '-'",
                             names[bad][[1L]]))
  if (anyDuplicated(names))
    stop_declaration(sprintf("`commands` names '%s' twice", names[anyDuplicated(names)]))
  for (name in names) commands[[name]] <- command_entry(commands[[name]], name)
  commands
}

command_entry <- function(entry, name) {
  if (is.character(entry) && length(entry) == 1L && !is.na(entry))
    return(list(description = entry))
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
  for (field in c("description", "required", "optional")) {
    value <- entry[[field]]
    if (!is.null(value) && !(is.character(value) && length(value) == 1L && !is.na(value)))
      stop_declaration(sprintf("the %s of command '%s' must be a single string", field, name))
  }
  if (declares_entries(entry)) attr(entry, "model") <- command_declaration(entry, name)
  else if (length(setdiff(fields, "description")))
    stop_declaration(sprintf(
      "command '%s' gives %s without its entries: declare them in `required` or `optional`",
      name, paste0("`", setdiff(fields, "description")[[1L]], "`")))
  entry
}

# A command's declarations are checked when the tool starts, whichever
# command its user chose: a mistake in one is the script's, named by its
# command, as arg_init() would name it. Returns the model, which the
# command's completion reads.
command_declaration <- function(entry, name) {
  required <- native_texts(entry$required %||% "")
  optional <- native_texts(entry$optional %||% "")
  # Malformed texts, an argument of the wrong kind or a key not declared.
  tryCatch({
    declared_entries(required, optional)
    read_declaration(required, optional, entry$help, entry$defaults, entry$choices,
                     entry$exclusive, entry$metavar, entry$description, NULL,
                     epilog = entry$epilog, range = entry$range, env = entry$env,
                     one_of = entry$one_of, type = entry$type, count = entry$count,
                     multiple = entry$multiple)$model
  }, error = function(e) {
    stop_declaration(sprintf("command '%s': %s", name, conditionMessage(e)))
  })
}

command_rows <- function(commands) {
  rows <- lapply(names(commands), function(name) {
    text <- commands[[name]]$description
    c(name, if (is.null(text)) "" else text)
  })
  if (is.null(commands[["help"]])) rows <- c(rows, list(c("help COMMAND", help_command_text)))
  rows
}

help_command_text <- "show the help of a command"

global_operands_refused <- function(required, optional) {
  entries <- tryCatch(declared_entries(required, optional), error = function(e) NULL)
  if (!is.null(entries) && any(entries$operand))
    stop_declaration(sprintf(paste(
      "arg_command() declares options only: the first operand is the command word,",
      "so '%s' belongs to a command"), entries$names[entries$operand][[1L]]))
}

command_suggestion <- function(word, commands) {
  words <- names(commands)
  if (is.null(commands[["help"]])) words <- c(words, "help")
  nearest <- suggest_name(word, "", paste(words, collapse = " "))
  if (anyNA(nearest)) NULL else suggestion_text(nearest)
}

# As the parser reports a mistake of the global level: the error line, a
# suggestion, the usage line and the Try line; the parse is then undone.
command_mistake <- function(decl, problem, suggestion = NULL) {
  parsed_drop()
  record_failure(problem)
  user_mistake(problem, paste0(c(paste0("Error: ", problem), suggestion, complaint(decl)), "\n",
                               collapse = ""))
}

command_help_shown <- function(topic) {
  help_shown(topic)
  invisible(NA_character_)
}

stop_bad_parse <- function(status) {
  if (status == ARG_BAD_SPEC)
    stop("invalid argument specification (see the message above)", call. = FALSE)
  stop("out of memory while parsing the command line", call. = FALSE)
}

# ---- The command's own parse -------------------------------------------------------

# Called by every arg_try() while a dispatch is remembered: the first parse
# after arg_command() is the command's own (and the script's first one too
# when arg_command() parsed the command from its declarations), any later
# one ends the dispatch. So does a parse made while the global level
# answers a query, from a handler: that parse stands.
command_level_args <- function(args, default) {
  if (awaiting_command_parse()) {
    if (default) args <- commanded$rest
    # The global parse is kept aside, not parsed again, for the queries it
    # answers after the command's own parse; until then it is the parse.
    if (identical(commanded$stage, "dispatched")) parsed_hold()
    commanded$stage <- "parsed"
    commanded$owned <- NULL
    name_program(commanded$prog)
    return(args)
  }
  forget_command()
  args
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
  name_program(NULL)
}

# A global option typed after the command word is refused by the
# command's parse; its user is told where it belongs, on the line after
# the parser's error line.
misplaced_global <- function(error) {
  if (!identical(commanded$stage, "parsed")) return(error)
  first <- sub("\n.*", "", error, useBytes = TRUE)
  name <- sub("^Error: unknown option '(.*)'$", "\\1", first, useBytes = TRUE)
  if (identical(name, first) || !model_declares(commanded$global$decl$model, name))
    return(error)
  after <- sub("^[^\n]*", "", error, useBytes = TRUE)
  paste0(first, "\n'", name, "' belongs before the command", after)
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
  # A handler that parsed meanwhile ended the dispatch: its parse stands.
  on.exit(if (identical(commanded$stage, "inside")) {
    parsed_swap()
    restore_record(command)
    commanded$stage <- "parsed"
  })
  parsed_swap()
  restore_record(commanded$global)
  code
}

# arg_list() of the command's parse, with the global entries before its
# own; the command word and its arguments are not entries of the script.
with_global_entries <- function(values) {
  if (!identical(commanded$stage, "parsed") || !.Call(C_rarg_isInit)) return(values)
  global <- in_global_level(arg_list())
  global <- global[setdiff(names(global), c("command", "rest", names(values)))]
  c(global, values)
}
