# Entries declared one call each: every name is written once, and the
# entries are turned into the two texts and the keyed declarations that
# arg_init() reads, so both forms build the same declarations.

#' Declare entries one call each and get the values as a list
#'
#' `arg_option()` and `arg_operand()` declare one entry each, with what the
#' two-text form of [arg_init()] keys by name: its help, default, choices,
#' placeholder, range and environment variable. `arg_parse()` parses the
#' command line against them exactly as [arg_init()] does (the same help
#' page, `--version`, checks, conditions and exit statuses) and returns
#' every value in a named list.
#'
#' @param text A single string: one entry in the syntax of the
#'   specification texts (see [tolvexArg-package]), such as
#'   `"-c|--column"`, `"--[no-]grid"`, `"files:+"`. An option's names
#'   start with `-`, an operand's do not. Unlike the texts of [arg_init()],
#'   where a name without an arity is a flag, an option written by its names
#'   alone (`"-c|--column"`) takes one value, as `"-c|--column:1"` does,
#'   unless it is declared a flag (`flag = TRUE`, `count = TRUE`, or a
#'   default of `TRUE` or `FALSE`). An arity written out (`:2`, `:+`, `:*`,
#'   `:?`) and a `--[no-]word` pair keep their meaning. `arg_option()` and
#'   `arg_operand()` check the kinds of their arguments at once; the text
#'   itself (one entry, an option or an operand as the function says, a flag
#'   or not) is judged with the other entries when `arg_parse()` reads them,
#'   before anything is parsed.
#' @param help A single string: the entry's line on the help page.
#' @param default The value the entry has when it is absent; its type
#'   declares the entry's type, as in `defaults` of [arg_init()].
#' @param choices A vector of the values the entry allows.
#' @param metavar A single non-empty string: the placeholder of the
#'   entry's values. Without it, an option's placeholder is made from its
#'   first long name, else its first name (`--count-file` shows
#'   `COUNT_FILE`), and an operand's is its name in upper case. (The two
#'   texts of [arg_init()] show `VALUE` for an option without a `metavar`.)
#' @param range Two numbers, `c(low, high)`: the bounds of a number entry's
#'   values, as `range` of [arg_init()]. `-Inf` or `Inf` leaves a side
#'   unbounded: `c(1, Inf)` is "at least 1".
#' @param closed `TRUE` or `FALSE`, or one of them for each bound: whether a
#'   bound of `range` is itself allowed. `range = c(0, 1), closed = c(FALSE,
#'   TRUE)` allows more than 0 and at most 1 (`Error: option '--level' must
#'   be greater than 0 and at most 1, not '0'`).
#' @param env A single string: the environment variable that gives the
#'   value when the command line does not, as `env` of [arg_init()].
#' @param dest A single string: the entry's name in the list `arg_parse()`
#'   returns, instead of the one made from its names.
#' @param required `TRUE` or `FALSE`: whether the command line must carry
#'   the entry. Options are optional and operands required unless told.
#' @param section A single non-empty string: the heading the entry is listed
#'   under on the help page (`"Input"` lists it under `Input:`). The
#'   sections follow the default `Arguments:` and `Options:` headings in the
#'   order of their first entries; an entry without one stays under the
#'   default heading. Every heading lists its entries in declared order.
#' @param check A function of one value returning `TRUE` or a message (a
#'   single string), run at parse time for each value the command line or
#'   the environment variable gave the entry, already checked against its
#'   type, choices and range and converted to its type (never for a
#'   default). A message is its user's mistake, reported as the parser
#'   reports its own: `check = function(value) if (file.exists(value)) TRUE
#'   else "must name an existing file"` refuses `--input nope.csv` with
#'   `Error: option '--input' must name an existing file, not 'nope.csv'`,
#'   the usage and status 2 (an error of class `tolvexArg_usage_error` to a
#'   handler). A check that fails (an error in it, or another answer) is
#'   the script's own mistake: an error of class `tolvexArg_check_error`
#'   (a `tolvexArg_declaration_error`), its field `parent` the error raised.
#'   Not for a flag, which has no value.
#' @param deprecated A single string: why the entry is deprecated, such as
#'   `"use --out instead"` (or `""`). The entry still works; each parse that
#'   gives it prints one line on standard error,
#'   `Warning: option '--output' is deprecated: use --out instead`, after
#'   signalling it as a warning of class `tolvexArg_deprecated` (so that
#'   [suppressWarnings()] silences it), and the help page notes
#'   `(deprecated: use --out instead)`.
#' @param complete How the shell completes the entry's values where it has
#'   no `choices` (see the section on shell completion in
#'   [tolvexArg-package]): a file pattern, a single string holding `*`, `?`
#'   or `[` (`"*.csv"`; directories are offered too, to reach the files);
#'   `"dir"` for directory names; `"none"` for nothing; a character vector
#'   of words to offer (not enforced, unlike `choices`); or a function of
#'   one argument, the word typed so far, returning a character vector of
#'   words to offer, which the completion script asks the tool itself for
#'   (with a time limit of two seconds). `NULL` offers file names, or
#'   nothing for a number entry.
#'   the entry. Options are optional and operands required unless told. A
#'   required entry cannot have a default: that is a declaration error.
#' @param flag `TRUE` for an option that takes no value: `TRUE` in the list
#'   when given, else `FALSE` (or its default).
#' @param count `TRUE` for a flag that counts how often it is given: the
#'   list holds that number as an integer (`3L` for `-vvv`, `0L` when
#'   absent, unless a whole-number default says otherwise).
#' @param type A single string: the type of the entry's values,
#'   `"character"`, `"integer"`, `"double"` or `"logical"`, for an entry
#'   without a default (a default must read as a value of it). Without
#'   `type` or a default, choices of a type give that type (`choices = 1:3`
#'   gives integers), and a range gives a number type.
#' @param multiple `TRUE` for an option of one value that may be repeated:
#'   the list holds every value given, in order and typed, instead of the
#'   last (and the default may hold several).
#' @param ... Entries made by `arg_option()` and `arg_operand()`, in the
#'   order the help page lists them (the usage line shows the required ones
#'   first). Operands take the command line's words in
#'   this order; an optional operand of one value before a required one
#'   (`[src] dest`) takes a word only when enough remain for the required
#'   ones after it.
#' @param commands For a tool with commands (`tool.R -v summary data.csv`):
#'   a named list, one element per command, each a description string or a
#'   list of the command's own entries (made by `arg_option()` and
#'   `arg_operand()`) with any of `help`, `description`, `exclusive`,
#'   `one_of`, `epilog` and `commands` by name. `help` is the command's
#'   line in the list of commands, `description` the text of its own page;
#'   either serves for both when the other is not given. The entries in
#'   `...` are then the global options, given before the command word; the
#'   command word is checked as [arg_command()] checks it, and the
#'   command's own arguments are parsed against its entries (with its own
#'   help page, `tool.R summary --help`). A command's own `commands`, a
#'   list of the same form, gives it commands of its own, to any depth
#'   (`tool.R remote add origin`): its entries are then options, given
#'   between its word and theirs. The list returned holds the global
#'   values, `command` (the words of the command given, one per level:
#'   `c("remote", "add")`) and each level's values in turn; no entry may
#'   give the name `command` in it, nor, at a level with commands, `rest`.
#'   After it, the queries answer the last command's entries and the
#'   global options, and the next parse is the script's own.
#' @param exclusive,one_of Lists of character vectors naming entries (by any
#'   of their names): at most one of each `exclusive` group may be given,
#'   exactly one of each `one_of` group must be; the usage line shows a
#'   `one_of` group as `(--json | --csv)`. A group given a name
#'   (`one_of = list(format = c("--json", "--csv"))`) has an element of that
#'   name in the list: the name of the member given, as the group writes it,
#'   without its dashes (`"json"`), or `NULL` when none was (only an
#'   `exclusive` group can be left out). A group's name may not be one that
#'   an entry gives in the list.
#' @inheritParams arg_try
#'
#' @return `arg_option()` and `arg_operand()`: an object of class
#'   `tolvexArg_entry`, for `arg_parse()`.
#'
#'   `arg_parse()`: a named list with one element per entry, in declared
#'   order. An option is named by its first long name without the dashes
#'   (`--dry-run` gives `dry_run`, `--[no-]color` gives `color`), an
#'   option with only short names by the first without its dash (`-v`
#'   gives `v`), an operand by its first name, `-` turned into `_` in each;
#'   `dest` replaces the name. A flag is `TRUE` or `FALSE` (as
#'   [arg_flag()] answers), a counted one an integer; an option declared
#'   `multiple` every value given; an entry that takes one value at a time
#'   (`:1`, `:?`) its value as [arg_get()] gives it; any other entry its values as
#'   [arg_values()] gives them (for a repeated option of fixed arity those
#'   of its last occurrence). Values are of the declared type, the default
#'   when absent, the environment variable's when the command line does not
#'   give them; an entry that is absent with neither is `NULL`. Then one
#'   element per named group (see `one_of`), those of `exclusive` first.
#'
#'   After help or the version, `arg_parse()` behaves as [arg_init()]: a
#'   script quits with status 0 unless a handler takes the condition, and
#'   an interactive session gets `invisible(NULL)`.
#'
#'   Mistakes in the entries are errors of class
#'   `tolvexArg_declaration_error` (such as two entries that give the same
#'   name in the list, or an argument of `arg_parse()` that is not an
#'   entry), and arguments of the wrong kind errors of class
#'   `tolvexArg_arg_error`; both before anything is parsed.
#' @export
#' @examples
#' opt <- arg_parse(
#'   arg_operand("file", "CSV file"),
#'   arg_option("-c|--column", "column to analyse", metavar = "COL"),
#'   arg_option("-l|--level", "confidence level", default = 0.95, range = c(0, 1)),
#'   arg_option("-n|--rows", "rows to read", type = "integer"),
#'   arg_option("-k|--digits", "digits shown", choices = 1:3),
#'   arg_option("-t|--tag", "a tag; give several", multiple = TRUE),
#'   arg_option("--dry-run", "show what would be done", flag = TRUE),
#'   arg_option("-q|--quiet", "print less", flag = TRUE),
#'   arg_option("-v|--verbose", "print more; -vv more still", count = TRUE),
#'   exclusive = list(c("--quiet", "--verbose")),
#'   args = c("-c", "mpg", "--level", "0.9", "-n", "50", "-k", "2", "-t", "a", "-t", "b",
#'            "-vv", "data.csv"))
#' str(opt)
#'
#' # A tool with commands, each declared once.
#' opt <- arg_parse(
#'   arg_option("-v|--verbose", "print more", flag = TRUE),
#'   commands = list(
#'     summary = list(description = "summarise numeric columns",
#'                    arg_operand("files:+", "CSV files"),
#'                    arg_option("-d|--digits:1", "digits", default = 4L)),
#'     head = list(description = "show the first rows", arg_operand("file"))),
#'   args = c("-v", "summary", "-d", "3", "a.csv", "b.csv"))
#' str(opt)
#'
#' # A value out of its range is the user's mistake.
#' tryCatch(arg_parse(arg_option("-l|--level:1", range = c(0, 1)), args = c("-l", "2")),
#'          tolvexArg_usage_error = conditionMessage)
arg_option <- function(text, help = NULL, default = NULL, choices = NULL, metavar = NULL,
                       range = NULL, closed = TRUE, env = NULL, dest = NULL,
                       required = FALSE, flag = FALSE, count = FALSE, type = NULL,
                       multiple = FALSE, section = NULL, check = NULL, deprecated = NULL,
                       complete = NULL) {
  entry <- list(text = text, operand = FALSE, help = help, default = default,
                choices = choices, metavar = metavar, range = range, closed = closed,
                env = env, dest = dest, required = required, flag = flag, count = count,
                type = type, multiple = multiple, section = section, check = check,
                deprecated = deprecated, complete = complete)
  # Every argument of the kind it must be, in one expression without a
  # call per argument: scripts declare their entries at every run.
  if (!(is.character(text) && length(text) == 1L && !is.na(text) &&
        (is.null(help) || (is.character(help) && length(help) == 1L && !is.na(help))) &&
        (is.null(metavar) || (is.character(metavar) && length(metavar) == 1L &&
                                !is.na(metavar))) &&
        (is.null(env) || (is.character(env) && length(env) == 1L && !is.na(env) &&
                            nzchar(env))) &&
        (is.null(dest) || (is.character(dest) && length(dest) == 1L && !is.na(dest) &&
                             nzchar(dest))) &&
        (is.null(type) || (is.character(type) && length(type) == 1L && !is.na(type) &&
                             nzchar(type))) &&
        (is.null(section) || (is.character(section) && length(section) == 1L &&
                                !is.na(section) && nzchar(section))) &&
        (is.null(deprecated) || (is.character(deprecated) && length(deprecated) == 1L &&
                                   !is.na(deprecated))) &&
        (is.null(default) || (is.atomic(default) && !is.object(default) &&
                                length(default) > 0L)) &&
        (is.null(choices) || (is.atomic(choices) && !is.object(choices))) &&
        (is.null(range) || (is.numeric(range) && !is.object(range) && length(range) == 2L &&
                              !anyNA(range) && range[[1L]] <= range[[2L]])) &&
        (identical(closed, TRUE) ||
           is.logical(closed) && !is.object(closed) && length(closed) >= 1L &&
           length(closed) <= 2L && !anyNA(closed) && (!is.null(range) || all(closed))) &&
        is.logical(required) && length(required) == 1L && !is.na(required) &&
        is.logical(flag) && length(flag) == 1L && !is.na(flag) &&
        is.logical(count) && length(count) == 1L && !is.na(count) &&
        is.logical(multiple) && length(multiple) == 1L && !is.na(multiple) &&
        (is.null(check) || is.function(check)) &&
        (is.null(complete) || is.function(complete) ||
           (is.character(complete) && !is.object(complete) && length(complete) > 0L &&
              !anyNA(complete)))))
    stop_entry_kind(entry)
  class(entry) <- "tolvexArg_entry"
  entry
}

#' @rdname arg_option
#' @export
arg_operand <- function(text, help = NULL, default = NULL, choices = NULL, metavar = NULL,
                        range = NULL, closed = TRUE, env = NULL, dest = NULL,
                        required = TRUE, type = NULL, section = NULL, check = NULL,
                        deprecated = NULL, complete = NULL) NULL

# An operand is made by arg_option()'s own body, marked an operand, with
# arg_option()'s defaults for what an operand does not declare (`flag`,
# `count`, `multiple`): both kinds of entry judge their arguments alike and
# have the same fields, and an operand costs one call, not two and a copy
# (scripts declare their entries at every run).
body(arg_operand) <- local({
  body <- body(arg_option)
  made <- body[[2L]]
  if (!(is.call(made) && length(made) == 3L && identical(made[[2L]], quote(entry)) &&
        is.call(made[[3L]]) && identical(made[[3L]][["operand"]], FALSE)))
    stop("arg_operand() is made from the body of arg_option(), whose first line must make ",
         "`entry` with `operand = FALSE`", call. = FALSE)
  body[[2L]][[3L]][["operand"]] <- TRUE
  defaults <- formals(arg_option)
  defaults <- defaults[setdiff(names(defaults), names(formals(arg_operand)))]
  bound <- Map(function(name, value) call("<-", as.name(name), value), names(defaults), defaults)
  as.call(c(body[[1L]], unname(bound), as.list(body)[-1L]))
})

# The fields of an entry, a plain record of what was declared: scripts
# declare the same entries at every run and in loops, so making one costs
# no more than the checks of its arguments' kinds. What its text says (one
# entry, of its kind, a flag or not) is judged with the others when the
# tool is declared, where texts are also converted to the session's
# encoding.
entry_fields <- c("text", "operand", "help", "default", "choices", "metavar", "range",
                  "closed", "env", "dest", "required", "flag", "count", "type", "multiple",
                  "section", "check", "deprecated", "complete")

is_switch <- function(x) is.logical(x) && length(x) == 1L && !is.na(x)

# The first field of the wrong kind, named as the argument it came from.
stop_entry_kind <- function(x) {
  check_string(x$text, "text")
  maybe_string(x$help, "help")
  if (!is.null(x$default) && !(is.atomic(x$default) && !is.object(x$default) &&
                               length(x$default)))
    stop_arg("default", "NULL or a vector of values", x$default)
  if (!is.null(x$choices) && !(is.atomic(x$choices) && !is.object(x$choices)))
    stop_arg("choices", "NULL or a vector of values", x$choices)
  maybe_string(x$metavar, "metavar")
  if (!is.null(x$range) && !(is.numeric(x$range) && !is.object(x$range) &&
                             length(x$range) == 2L && !anyNA(x$range) &&
                             x$range[[1L]] <= x$range[[2L]]))
    stop_arg("range", "NULL or two numbers, the lower one first", x$range)
  if (!(is.logical(x$closed) && !is.object(x$closed) && length(x$closed) %in% 1:2 &&
        !anyNA(x$closed)))
    stop_arg("closed", "TRUE or FALSE, or one of them for each bound", x$closed)
  if (is.null(x$range) && !all(x$closed))
    stop_declaration("`closed` says which bounds of `range` are allowed: give a `range`")
  maybe_string(x$env, "env", nonempty = TRUE)
  maybe_string(x$dest, "dest", nonempty = TRUE)
  if (!is_switch(x$required)) stop_arg("required", "TRUE or FALSE", x$required)
  for (arg in c("flag", "count", "multiple")) check_switch(x[[arg]], arg)
  maybe_string(x$type, "type", nonempty = TRUE)
  maybe_string(x$section, "section", nonempty = TRUE)
  if (!is.null(x$check) && !is.function(x$check)) stop_arg("check", "NULL or a function", x$check)
  maybe_string(x$deprecated, "deprecated")
  stop_arg("complete", "NULL, a file pattern, \"dir\", \"none\", words or a function",
           x$complete)
}

# An entry is made again from its fields, so that one altered after it was
# made is judged as arg_option() would judge it.
checked_entry <- function(x, label, where = "arg_parse()") {
  if (!inherits(x, "tolvexArg_entry"))
    stop_declaration(sprintf(paste(
      "argument %s of %s must be an entry made by arg_option() or arg_operand(),",
      "not %s"), label, where, describe_value(x)))
  if (!is.list(x) || !identical(names(x), entry_fields) || !is_switch(x$operand))
    stop_declaration(sprintf("argument %s of %s is a malformed entry", label, where))
  fields <- unclass(x)
  fields$operand <- NULL
  remade <- tryCatch(do.call(arg_option, fields), error = function(e) stop_declaration(sprintf(
    "argument %s of %s is a malformed entry: %s", label, where, conditionMessage(e))))
  remade$operand <- x$operand
  remade
}

#' @export
print.tolvexArg_entry <- function(x, ...) {
  cat("<", if (x$operand) "operand" else "option", " ", x$text,
      if (x$required) " (required)", ">\n", sep = "")
  invisible(x)
}

#' @rdname arg_option
#' @export
arg_parse <- function(..., args = arg_args(), exclusive = NULL,
                      one_of = NULL, description = NULL, version = NULL, usage = NULL,
                      prog = NULL, epilog = NULL, commands = NULL) {
  if (!is.null(commands)) {
    check_args(args)
    if (!is.null(usage)) check_string(usage)
    if (!is.null(prog)) check_prog(prog)
    tool <- command_tool(list(...), commands, exclusive, one_of, description, version, epilog,
                         prog)
    return(parse_commands(tool, native_texts(args), native_texts(usage)))
  }
  entries <- list(...)
  dispatched <- !is.null(commanded$stage)
  awaited <- dispatched && awaiting_command_parse()
  if (awaited && missing(args)) args <- commanded$rest
  if (dispatched && is.null(prog)) prog <- level_prog(awaited)
  decl <- entries_declaration(entries, exclusive, one_of, description, version, prog, epilog)
  complete_if_asked(NULL, decl = decl, complete = entry_completions(entries, decl$keys))
  check_args(args)
  if (!is.null(usage)) check_string(usage)
  status <- parse_declared(native_texts(args), native_texts(usage), decl, TRUE, dispatched,
                           awaited)
  if (!isTRUE(init_answer(status))) return(invisible(NULL))
  # The checks of this call's entries: a cached declaration may hold
  # functions of an earlier one.
  if (decl$checked) entry_checks_passed(entries, decl)
  values <- model_values(decl$model)
  parsed$listed <- values
  values
}

# The model of entries declared one call each, read in one native call and
# kept while the same entries are declared again (scripts and tests parse
# in loops): functions among them are compared without their environments,
# so a check written inline does not make every call read them anew.
entries_declaration <- function(entries, exclusive, one_of, description, version, prog,
                                epilog) {
  key <- list("entries", entries, exclusive, one_of, description, version, prog, epilog)
  decl <- kept_declaration(key, ignore_environment = TRUE)
  if (!is.null(decl)) return(decl)
  entries <- checked_entries(entries, "arg_parse()")
  check_groups(exclusive, "exclusive")
  check_groups(one_of, "one_of")
  if (!is.null(description)) check_string(description)
  if (!is.null(version)) check_string(version)
  if (!is.null(epilog)) check_string(epilog)
  if (is.null(prog)) prog <- script_prog() else check_prog(prog)
  declared <- declare_entries(entries, exclusive, one_of, description, version, prog, epilog)
  if (is.character(declared)) stop_declaration(declared)
  decl <- declared_level(entries, declared, description, version, epilog, prog)
  keep_declaration(key, decl)
}

checked_entries <- function(entries, where) {
  labels <- names(entries)
  for (k in seq_along(entries))
    entries[[k]] <- checked_entry(entries[[k]],
                                  if (!is.null(labels) && nzchar(labels[[k]]))
                                    sprintf("'%s'", labels[[k]]) else k, where)
  entries
}

entry_variables <- function(entries, keys) {
  env <- vapply(entries, function(entry) entry$env %||% NA_character_, "")
  given <- !is.na(env)
  if (any(given)) named(env[given], keys[given])
}

# The functions that complete entries' values, keyed as the completion
# script names them.
entry_completions <- function(entries, keys) {
  complete <- lapply(entries, `[[`, "complete")
  given <- !vapply(complete, is.null, NA)
  if (any(given)) named(complete[given], keys[given])
}

# A tool's entries and commands read once, with the tree of its levels
# that the parser walks, kept while the same ones are declared again.
# Functions among them are compared with their environments: the checks
# and completions of the commands are taken from what is kept.
command_tool <- function(entries, commands, exclusive, one_of, description, version,
                         epilog, prog) {
  key <- list("commands", entries, commands, exclusive, one_of, description, version, epilog,
              prog)
  # Kept under the script's own name: a dispatch of arg_command() may still
  # name the program after its command.
  script <- if (is.null(commanded$stage)) script_prog() else script_name()
  tool <- kept_declaration(key, script = script)
  if (!is.null(tool)) return(tool)
  entries <- checked_entries(entries, "arg_parse()")
  commands <- listed_commands(commands, character())
  prog <- prog %||% script
  check_groups(exclusive, "exclusive")
  check_groups(one_of, "one_of")
  options_only_entries(entries, NULL)
  form <- two_text_form(entries, list(exclusive = exclusive, one_of = one_of,
                                      description = description, version = version, prog = prog,
                                      epilog = epilog, commands = given_command_rows(commands)))
  groups <- named_groups(exclusive, one_of, c(form$names, "command"))
  reserved_result_names(entries, form, reserved_names, NULL)
  table <- commands_of_entries(commands, c(form$names, "command", names(groups)), prog = prog)
  root <- declared_level(entries, form$declared, description, version, epilog, prog,
                         commands = TRUE)
  tool <- tool_levels(list(entries = entries, keys = form$keys, results = form$results,
                           groups = groups),
                      root, table, entry_completions(entries, form$keys))
  keep_declaration(key, tool, script = script)
}

# No entry of a level may take a name that the result keeps (`names`).
reserved_result_names <- function(entries, form, names, path) {
  taken <- match(names, form$names, 0L)
  if (!any(taken > 0L)) return(invisible())
  at <- taken[taken > 0L][[1L]]
  stop_declaration(sprintf(
    "%sentry '%s' gives the name '%s' in the result, which keeps it for the command: give it a `dest`",
    if (is.null(path)) "" else sprintf("command '%s': ", path), entries[[at]]$text,
    form$names[[at]]))
}

command_list_fields <- c("description", "help", "exclusive", "one_of", "epilog", "commands")

# The commands of a level as a named list, their names checked.
listed_commands <- function(commands, path) {
  if (is.character(commands) && !is.object(commands)) commands <- as.list(commands)
  names <- names(commands)
  if (!is.list(commands) || is.object(commands) || !length(commands) ||
      is.null(names) || anyNA(names)) {
    if (!length(path)) stop_arg("commands", "a named list", commands)
    stop_declaration(sprintf("the commands of command '%s' must be a named list",
                             paste(path, collapse = " ")))
  }
  check_command_names(names, path)
  commands
}

# A level's list of commands on its page, read from the commands as given:
# each one's `help` when it is one line, else its description.
given_command_rows <- function(commands) {
  briefs <- vapply(commands, function(command) {
    if (is_text(command)) return(command)
    if (is.list(command) && !is.object(command)) {
      if (is_text(command$help)) return(command$help)
      if (is_text(command$description)) return(command$description)
    }
    ""
  }, "")
  command_rows_of(names(commands), briefs)
}

is_text <- function(x) is.character(x) && length(x) == 1L && !is.na(x)

# Each command as arg_command() takes it: a description string, or a list
# of entries with any of `description`, `help`, `exclusive`, `one_of`,
# `epilog` and `commands` by name. Every command parses its own arguments,
# so that stray words after the command word are refused even when it
# declares nothing. `taken`: the names the levels above give in the
# result; `path`: the words of the command these belong to.
commands_of_entries <- function(commands, taken, path = character(), prog = NULL) {
  commands <- listed_commands(commands, path)
  names <- names(commands)
  # By position: looking each name up would cost the square of their number.
  table <- vector("list", length(commands))
  for (k in seq_along(commands))
    table[[k]] <- command_of_entries(commands[[k]], c(path, names[[k]]), taken, prog)
  names(table) <- names
  table
}

command_of_entries <- function(command, path, taken, prog = NULL) {
  name <- paste(path, collapse = " ")
  if (is.character(command) && length(command) == 1L && !is.na(command))
    command <- list(description = command)
  if (!is.list(command) || is.object(command))
    stop_declaration(sprintf(
      "command '%s' must be a description or a list of entries and %s", name,
      paste0("`", command_list_fields, "`", collapse = ", ")))
  labels <- names(command)
  if (is.null(labels)) labels <- rep("", length(command))
  unknown <- setdiff(labels[nzchar(labels)], command_list_fields)
  if (length(unknown))
    stop_declaration(sprintf("command '%s' has an unknown field '%s'", name, unknown[[1L]]))
  for (field in c("description", "help")) {
    value <- command[[field]]
    if (!is.null(value) && !(is.character(value) && length(value) == 1L && !is.na(value)))
      stop_declaration(sprintf("the %s of command '%s' must be a single string", field, name))
  }
  checked <- checked_entries(command[!nzchar(labels)], sprintf("command '%s'", name))
  sub <- command$commands
  if (!is.null(sub)) {
    sub <- listed_commands(sub, path)
    options_only_entries(checked, name)
  }
  # Modelled from its entries at once, as arg_parse() models a tool's: one
  # model serves its texts, its parse, its page and its completion.
  modelled <- !is.null(prog)
  own <- tryCatch({
    if (modelled) {
      check_groups(command$exclusive, "exclusive")
      check_groups(command$one_of, "one_of")
    }
    two_text_form(checked, if (modelled) list(
      exclusive = command$exclusive, one_of = command$one_of,
      description = command$description %||% one_line(command$help),
      prog = paste(c(prog, path), collapse = " "), epilog = command$epilog,
      commands = if (!is.null(sub)) given_command_rows(sub)))
  }, tolvexArg_declaration_error = function(e)
    stop_declaration(sprintf("command '%s': %s", name, conditionMessage(e))))
  if (!is.null(sub)) reserved_result_names(checked, own, reserved_names, name)
  clash <- intersect(own$names, taken)
  if (length(clash)) {
    if (clash[[1L]] == "command")
      reserved_result_names(checked, own, "command", name)
    stop_declaration(sprintf(
      "command '%s' gives the name '%s' in the result, as the levels above it do: give one a `dest`",
      name, clash[[1L]]))
  }
  groups <- named_groups(command$exclusive, command$one_of, c(own$names, taken),
                         sprintf("command '%s': ", name))
  own$section <- page_order(own, command$description, NULL, command$epilog)
  if (!is.null(sub))
    sub <- commands_of_entries(sub, c(taken, own$names, names(groups)), path, prog)
  fields <- list(description = command$description, required = own$required,
                 optional = own$optional, help = own$help, defaults = own$defaults,
                 choices = own$choices, exclusive = command$exclusive, metavar = own$metavar,
                 range = own$range, env = own$env, one_of = command$one_of,
                 epilog = command$epilog, section = own$section, deprecated = own$deprecated,
                 complete = own$complete, type = own$type, count = own$count,
                 multiple = own$multiple)
  fields <- fields[!vapply(fields, is.null, NA)]
  decl <- if (modelled)
    declared_level(checked, own$declared, own$description, NULL, command$epilog, own$prog,
                   commands = !is.null(sub))
  entry <- command_entry(fields, path, sub, brief = command$help,
                         prog = paste(c(prog, path), collapse = " "), decl = decl,
                         listed = FALSE)
  attr(entry, "entries") <- list(entries = checked, keys = own$keys, names = own$names,
                                 results = own$results, groups = groups)
  entry
}

# The entries as arg_init() takes them: the two texts, and each declaration
# keyed by the entry's first name (a pair's positive one), as the model
# derives them.
two_text_form <- function(entries, tool = NULL) {
  declared <- if (is.null(tool)) declare_entries(entries)
    else declare_entries(entries, tool$exclusive, tool$one_of, tool$description, tool$version,
                         tool$prog, tool$epilog, commands = tool$commands)
  if (is.character(declared)) stop_declaration(declared)
  # A level with commands: the texts as its own entries give them, without
  # the command word and the rest the model takes after them.
  optional <- declared$optional
  metavar <- declared$metavar
  if (!is.null(tool$commands)) {
    optional <- substr(optional, 1L, max(0L, nchar(optional) - nchar(command_word_texts) - 1L))
    metavar <- metavar[setdiff(names(metavar), reserved_names)]
  }
  keys <- declared$keys
  field <- function(name, list = FALSE) {
    values <- lapply(entries, `[[`, name)
    given <- !vapply(values, is.null, NA)
    if (!any(given)) return(NULL)
    values <- named(values[given], keys[given])
    if (list) values else unlist(values)
  }
  switched <- function(name) {
    on <- vapply(entries, function(entry) isTRUE(entry[[name]]), NA)
    if (any(on)) keys[on]
  }
  list(required = declared$required, optional = optional,
       help = field("help"), defaults = field("default", TRUE),
       choices = field("choices", TRUE),
       metavar = if (length(metavar)) metavar,
       range = entry_ranges(entries, keys), env = field("env"), keys = keys,
       names = declared$names, type = field("type"), count = switched("count"),
       multiple = switched("multiple"), deprecated = field("deprecated"),
       complete = field("complete", TRUE),
       sections = named(vapply(entries, function(entry) entry$section %||% NA_character_, ""),
                        keys),
       reordered = declared$reordered, results = named(declared$names, keys),
       prog = tool$prog, description = tool$description, declared = declared)
}

# What a parse reads of entries modelled by declare_entries() (`declared`)
# besides the model itself: how it is shown, and what it answers.
declared_level <- function(entries, declared, description, version, epilog, prog,
                           commands = FALSE) {
  given <- function(field) any(!vapply(entries, function(entry) is.null(entry[[field]]), NA))
  deprecated <- given("deprecated")
  list(
    model = declared$model, required = declared$required, optional = declared$optional,
    keys = declared$keys, version = version, prog = prog,
    page = commands || given("help") || given("section") || deprecated ||
      !is.null(description) || !is.null(version) || !is.null(epilog),
    deprecated = deprecated, usage_line = model_usage_line(declared$model),
    checked = given("check"), env = entry_variables(entries, declared$keys))
}

# Each range keyed as `range` of arg_init() takes it: `c(low, high)`, or
# with bounds not allowed `list(c(low, high), closed = closed)`.
entry_ranges <- function(entries, keys) {
  ranged <- !vapply(entries, function(entry) is.null(entry$range), NA)
  if (!any(ranged)) return(NULL)
  ranges <- lapply(entries[ranged], function(entry) {
    if (all(entry$closed)) entry$range else list(entry$range, closed = entry$closed)
  })
  named(ranges, keys[ranged])
}
