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
#'   `:?`) and a `--[no-]word` pair keep their meaning.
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
#'   values, as `range` of [arg_init()].
#' @param env A single string: the environment variable that gives the
#'   value when the command line does not, as `env` of [arg_init()].
#' @param dest A single string: the entry's name in the list `arg_parse()`
#'   returns, instead of the one made from its names.
#' @param required `TRUE` or `FALSE`: whether the command line must carry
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
#'   order of the usage line. Operands take the command line's words in
#'   this order; an optional operand of one value before a required one
#'   (`[src] dest`) takes a word only when enough remain for the required
#'   ones after it.
#' @param commands For a tool with commands (`tool.R -v summary data.csv`):
#'   a named list, one element per command, each a description string or a
#'   list of the command's own entries (made by `arg_option()` and
#'   `arg_operand()`) with any of `description`, `exclusive`, `one_of` and
#'   `epilog` by name. The entries in `...` are then the global options,
#'   given before the command word; the command word is checked as
#'   [arg_command()] checks it, and the command's own arguments are parsed
#'   against its entries (with its own help page, `tool.R summary --help`).
#'   The list returned holds the global values, `command` (the word given)
#'   and the command's values.
#' @param exclusive,one_of Lists of character vectors naming entries (by any
#'   of their names): at most one of each `exclusive` group may be given,
#'   exactly one of each `one_of` group must be.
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
#'   give them; an entry that is absent with neither is `NULL`.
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
                       range = NULL, env = NULL, dest = NULL, required = FALSE,
                       flag = FALSE, count = FALSE, type = NULL, multiple = FALSE) {
  new_entry(text, FALSE, help, default, choices, metavar, range, env, dest, required,
            flag, count, type, multiple)
}

#' @rdname arg_option
#' @export
arg_operand <- function(text, help = NULL, default = NULL, choices = NULL, metavar = NULL,
                        range = NULL, env = NULL, dest = NULL, required = TRUE, type = NULL) {
  new_entry(text, TRUE, help, default, choices, metavar, range, env, dest, required,
            type = type)
}

new_entry <- function(text, operand, help, default, choices, metavar, range, env, dest,
                      required, flag = FALSE, count = FALSE, type = NULL, multiple = FALSE) {
  check_string(text)
  maybe_string(help, "help")
  if (!is.null(default) && !(is.atomic(default) && !is.object(default) && length(default)))
    stop_arg("default", "NULL or a vector of values", default)
  if (!is.null(choices) && !(is.atomic(choices) && !is.object(choices)))
    stop_arg("choices", "NULL or a vector of values", choices)
  maybe_string(metavar, "metavar")
  if (!is.null(range) && !(is.numeric(range) && !is.object(range) && length(range) == 2L &&
                           !anyNA(range) && range[[1L]] <= range[[2L]]))
    stop_arg("range", "NULL or two numbers, the lower one first", range)
  maybe_string(env, "env", nonempty = TRUE)
  maybe_string(dest, "dest", nonempty = TRUE)
  if (!(is.logical(required) && length(required) == 1L && !is.na(required)))
    stop_arg("required", "TRUE or FALSE", required)
  check_switch(flag, "flag")
  check_switch(count, "count")
  check_switch(multiple, "multiple")
  maybe_string(type, "type", nonempty = TRUE)
  text <- native_texts(text)
  entries <- tryCatch(declared_entries("", text), error = function(e) NULL)
  if (is.null(entries) || length(entries$names) != 1L)
    stop_declaration(sprintf(
      "`text` must be one entry, such as '-c|--column:1' or 'files:+', not '%s'", text))
  if (entries$operand[[1L]] != operand)
    stop_declaration(sprintf(if (operand)
      "arg_operand() declares an operand, a name without dashes, not '%s': use arg_option()"
      else "arg_option() declares an option, names starting with '-', not '%s': use arg_operand()",
      text))
  if (!operand) {
    if (flag && !is_flag(entries))
      stop_declaration(sprintf(
        "'%s' takes a value, so it cannot be `flag = TRUE`: drop its ':' arity", text))
    valued <- option_text(text, entries, flag || count || is_switch_default(default))
    if (!identical(valued, text)) {
      text <- valued
      entries <- declared_entries("", text)
    }
  }
  structure(class = "tolvexArg_entry", list(
    text = text, operand = operand, entries = entries, help = help, default = default,
    choices = choices, metavar = metavar, range = range, env = env, dest = dest,
    required = required, flag = flag, count = count, type = type, multiple = multiple
  ))
}

entry_fields <- c("text", "operand", "entries", "help", "default", "choices", "metavar",
                  "range", "env", "dest", "required", "flag", "count", "type", "multiple")

# An option written by its names alone takes one value unless it is a
# switch (`flag`, `count`, a default of TRUE or FALSE): what users of other
# parsers expect of "-c|--column". An arity written out (":1", ":+", ":?")
# and a "--[no-]word" pair keep their meaning.
option_text <- function(text, entries, switch) {
  if (switch || grepl(":", text, fixed = TRUE) || entries$negatable[[1L]]) return(text)
  paste0(text, ":1")
}

check_switch <- function(x, arg) {
  if (!(is.logical(x) && length(x) == 1L && !is.na(x))) stop_arg(arg, "TRUE or FALSE", x)
}

is_switch_default <- function(default) {
  is.logical(default) && length(default) == 1L && !is.na(default)
}

is_flag <- function(entries) {
  !entries$operand[[1L]] && entries$least[[1L]] == 0L && !entries$unbounded[[1L]] &&
    !entries$optional_value[[1L]]
}

# An entry is made again from its fields, so that one altered after it was
# made is judged as arg_option() would judge it.
checked_entry <- function(x, label, where = "arg_parse()") {
  if (!inherits(x, "tolvexArg_entry"))
    stop_declaration(sprintf(paste(
      "argument %s of %s must be an entry made by arg_option() or arg_operand(),",
      "not %s"), label, where, describe_value(x)))
  if (!is.list(x) || !identical(names(x), entry_fields) ||
      !(is.logical(x$operand) && length(x$operand) == 1L && !is.na(x$operand)))
    stop_declaration(sprintf("argument %s of %s is a malformed entry", label, where))
  tryCatch(
    new_entry(x$text, x$operand, x$help, x$default, x$choices, x$metavar, x$range, x$env,
              x$dest, x$required, x$flag, x$count, x$type, x$multiple),
    error = function(e) stop_declaration(sprintf(
      "argument %s of %s is a malformed entry: %s", label, where, conditionMessage(e))))
}

maybe_string <- function(x, arg, nonempty = FALSE) {
  if (!is.null(x) && !(is.character(x) && length(x) == 1L && !is.na(x) &&
                       (!nonempty || nzchar(x))))
    stop_arg(arg, sprintf("NULL or a single %sstring", if (nonempty) "non-empty " else "non-NA "),
             x)
}

#' @export
print.tolvexArg_entry <- function(x, ...) {
  cat("<", if (x$operand) "operand" else "option", " ", x$text,
      if (x$required) " (required)", ">\n", sep = "")
  invisible(x)
}

#' @rdname arg_option
#' @export
arg_parse <- function(..., args = commandArgs(trailingOnly = TRUE), exclusive = NULL,
                      one_of = NULL, description = NULL, version = NULL, usage = NULL,
                      prog = NULL, epilog = NULL, commands = NULL) {
  entries <- checked_entries(list(...), "arg_parse()")
  form <- two_text_form(entries)
  if (!is.null(commands))
    return(parse_commands(entries, form, commands, args, exclusive, one_of, description,
                          version, prog, epilog))
  if (missing(args) && !is.null(commanded$stage)) args <- command_args_or(args)
  parsed_ok <- arg_init(args, form$required, form$optional, usage, form$help, form$defaults,
                        form$choices, exclusive, form$metavar, description, version,
                        prog = prog, epilog = epilog, range = form$range, env = form$env,
                        one_of = one_of, type = form$type, count = form$count,
                        multiple = form$multiple)
  if (!isTRUE(parsed_ok)) return(invisible(NULL))
  entry_values(entries, form)
}

# Each entry's value as the latest parse answers it, by its name in the
# result.
entry_values <- function(entries, form) {
  values <- lapply(seq_along(entries), function(k) entry_value(entries[[k]], form$keys[[k]]))
  names(values) <- form$names
  values
}

checked_entries <- function(entries, where) {
  labels <- names(entries)
  for (k in seq_along(entries))
    entries[[k]] <- checked_entry(entries[[k]],
                                  if (!is.null(labels) && nzchar(labels[[k]]))
                                    sprintf("'%s'", labels[[k]]) else k, where)
  entries
}

# A tool with commands: the global options before the command word, then
# the command's own entries, each declared once; the list holds both
# levels' values and `command`, the word given.
parse_commands <- function(entries, form, commands, args, exclusive, one_of, description,
                           version, prog, epilog) {
  table <- commands_of_entries(commands, c(form$names, "command"))
  word <- arg_command(table, args, form$required, form$optional, form$help, form$defaults,
                      form$choices, exclusive, form$metavar, description, version, prog,
                      epilog, range = form$range, env = form$env, one_of = one_of,
                      type = form$type, count = form$count, multiple = form$multiple)
  if (is.na(word)) return(invisible(NULL))
  own <- attr(table[[word]], "entries")
  c(entry_values(entries, form), list(command = word), entry_values(own$entries, own))
}

command_list_fields <- c("description", "exclusive", "one_of", "epilog")

# Each command as arg_command() takes it: a description string, or a list
# of entries with any of `description`, `exclusive`, `one_of` and `epilog`
# by name. Every command parses its own arguments, so that stray words
# after the command word are refused even when it declares nothing.
commands_of_entries <- function(commands, taken) {
  if (is.character(commands) && !is.object(commands)) commands <- as.list(commands)
  if (!is.list(commands) || is.object(commands) || !length(commands) ||
      is.null(names(commands)) || anyNA(names(commands)))
    stop_arg("commands", "a named list", commands)
  table <- lapply(names(commands), function(name) {
    command <- commands[[name]]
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
    checked <- checked_entries(command[!nzchar(labels)], sprintf("command '%s'", name))
    own <- two_text_form(checked)
    clash <- intersect(own$names, taken)
    if (length(clash))
      stop_declaration(sprintf(
        "command '%s' gives the name '%s' in the result, as the tool's own entries do: give one a `dest`",
        name, clash[[1L]]))
    fields <- list(description = command$description, required = own$required,
                   optional = own$optional, help = own$help, defaults = own$defaults,
                   choices = own$choices, exclusive = command$exclusive, metavar = own$metavar,
                   range = own$range, env = own$env, one_of = command$one_of,
                   epilog = command$epilog, type = own$type, count = own$count,
                   multiple = own$multiple)
    fields <- fields[!vapply(fields, is.null, NA)]
    structure(fields, entries = list(entries = checked, keys = own$keys, names = own$names))
  })
  names(table) <- names(commands)
  table
}

# The entries as arg_init() takes them: the two texts, and each declaration
# keyed by the entry's first name (a pair's positive one).
two_text_form <- function(entries) {
  keys <- vapply(entries, function(entry) {
    expand_pair(entry_names(entry$entries$names)[[1L]])[[1L]]
  }, "")
  names <- vapply(entries, result_name, "")
  twice <- anyDuplicated(names)
  if (twice)
    stop_declaration(sprintf(
      "entries '%s' and '%s' both give the name '%s' in the result: give one a `dest`",
      entries[[match(names[[twice]], names)]]$text, entries[[twice]]$text, names[[twice]]))
  field <- function(name, list = FALSE) {
    values <- lapply(entries, `[[`, name)
    given <- !vapply(values, is.null, NA)
    if (!any(given)) return(NULL)
    values <- named(values[given], keys[given])
    if (list) values else unlist(values)
  }
  required <- vapply(entries, `[[`, NA, "required")
  texts <- vapply(entries, `[[`, "", "text")
  # Operands fill in declared order: an optional one of one value before a
  # required one is written among the required ones as "name:?", which
  # takes a word only when enough remain for the required ones after it.
  operand <- vapply(entries, `[[`, NA, "operand")
  single <- vapply(entries, function(entry) {
    shape <- entry$entries
    !shape$unbounded && !shape$optional_value && shape$least == 1L
  }, NA)
  later_required <- rev(cumsum(rev(operand & required))) - (operand & required) > 0L
  placed <- operand & !required & single & later_required
  texts[placed] <- paste0(vapply(entries[placed], function(entry) entry$entries$names, ""), ":?")
  required <- required | placed
  switched <- function(name) {
    on <- vapply(entries, function(entry) isTRUE(entry[[name]]), NA)
    if (any(on)) keys[on]
  }
  list(required = paste(texts[required], collapse = " "),
       optional = paste(texts[!required], collapse = " "),
       help = field("help"), defaults = field("default", TRUE),
       choices = field("choices", TRUE), metavar = placeholders(entries, keys),
       range = field("range", TRUE), env = field("env"), keys = keys, names = names,
       type = field("type"), count = switched("count"), multiple = switched("multiple"))
}

# Each option's placeholder: its `metavar`, else made from its first long
# name (else its first name) as peers make it: "--count-file" gives
# "COUNT_FILE". Operands show their names in upper case already.
placeholders <- function(entries, keys) {
  words <- vapply(entries, function(entry) {
    if (!is.null(entry$metavar)) return(entry$metavar)
    shape <- entry$entries
    if (entry$operand || is_flag(shape)) return(NA_character_)
    names <- entry_names(shape$names)[[1L]]
    long <- names[startsWith(names, "--")]
    name <- sub("^-+", "", if (length(long)) long[[1L]] else names[[1L]], useBytes = TRUE)
    gsub("-", "_", toupper(name), fixed = TRUE)
  }, "")
  given <- !is.na(words)
  if (any(given)) named(words[given], keys[given])
}

# The first long name, else the first name, without dashes and with `-`
# turned into `_`; a pair by its word.
result_name <- function(entry) {
  if (!is.null(entry$dest)) return(entry$dest)
  names <- entry_names(entry$entries$names)[[1L]]
  long <- names[startsWith(names, "--")]
  name <- if (length(long)) long[[1L]] else names[[1L]]
  name <- sub("^\\[no-\\]", "", sub("^-+", "", name, useBytes = TRUE), useBytes = TRUE)
  gsub("-", "_", name, fixed = TRUE, useBytes = TRUE)
}

entry_value <- function(entry, key) {
  shape <- entry$entries
  declared <- parsed_declared(key)
  # A counted flag answers how often it was given.
  if (isTRUE(declared$count)) return(arg_get(key))
  if (is_flag(shape)) return(arg_flag(key))
  # Absent from the command line, the value is that of its variable, if
  # any, else its default (NaN among them).
  if (!arg_present(key) && identical(parsed_get(key), NA_character_) &&
      is.null(declared$default))
    return(NULL)
  if (isTRUE(declared$multiple)) return(arg_values(key))
  if (shape$optional_value || (!shape$unbounded && shape$least == 1L)) return(arg_get(key))
  values <- arg_values(key)
  # As arg_get() takes a repeated option: its last occurrence.
  keep <- shape$least
  if (!shape$operand && !shape$unbounded && !shape$remainder && length(values) > keep)
    values <- values[seq.int(length(values) - keep + 1L, length(values))]
  values
}

# The names of each entry ("-o|--out" gives "-o", "--out"). Names are
# split and measured as bytes: the parser takes any bytes, text in the
# session's encoding or not.
entry_names <- function(names) strsplit(names, "|", fixed = TRUE, useBytes = TRUE)

# "--[no-]grid" answers to "--grid" and "--no-grid".
expand_pair <- function(aliases) {
  pair <- startsWith(aliases, "--[no-]")
  if (!any(pair)) return(aliases)
  word <- sub("^--\\[no-\\]", "", aliases[pair], useBytes = TRUE)
  c(aliases[!pair], paste0("--", word), paste0("--no-", word))
}
