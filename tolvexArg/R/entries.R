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
#'   `"-c|--column:1"`, `"--[no-]grid"`, `"files:+"`. An option's names
#'   start with `-`, an operand's do not.
#' @param help A single string: the entry's line on the help page.
#' @param default The value the entry has when it is absent; its type
#'   declares the entry's type, as in `defaults` of [arg_init()].
#' @param choices A vector of the values the entry allows.
#' @param metavar A single string: the placeholder of the entry's values.
#' @param range Two numbers, `c(low, high)`: the bounds of a number entry's
#'   values, as `range` of [arg_init()].
#' @param env A single string: the environment variable that gives the
#'   value when the command line does not, as `env` of [arg_init()].
#' @param dest A single string: the entry's name in the list `arg_parse()`
#'   returns, instead of the one made from its names.
#' @param required `TRUE` or `FALSE`: whether the command line must carry
#'   the entry. Options are optional and operands required unless told.
#' @param ... Entries made by `arg_option()` and `arg_operand()`, in the
#'   order of the usage line; operands take the command line's words in
#'   this order among the required, then among the optional ones.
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
#'   [arg_flag()] answers); an entry that takes one value at a time (`:1`,
#'   `:?`) its value as [arg_get()] gives it; any other entry its values as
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
#'   arg_option("-c|--column:1", "column to analyse", metavar = "COL"),
#'   arg_option("-l|--level:1", "confidence level", default = 0.95, range = c(0, 1)),
#'   arg_option("--dry-run", "show what would be done"),
#'   arg_option("-q|--quiet", "print less"), arg_option("-v|--verbose", "print more"),
#'   exclusive = list(c("--quiet", "--verbose")),
#'   args = c("-c", "mpg", "--level", "0.9", "-q", "data.csv"))
#' str(opt)
#'
#' # A value out of its range is the user's mistake.
#' tryCatch(arg_parse(arg_option("-l|--level:1", range = c(0, 1)), args = c("-l", "2")),
#'          tolvexArg_usage_error = conditionMessage)
arg_option <- function(text, help = NULL, default = NULL, choices = NULL, metavar = NULL,
                       range = NULL, env = NULL, dest = NULL, required = FALSE) {
  new_entry(text, FALSE, help, default, choices, metavar, range, env, dest, required)
}

#' @rdname arg_option
#' @export
arg_operand <- function(text, help = NULL, default = NULL, choices = NULL, metavar = NULL,
                        range = NULL, env = NULL, dest = NULL, required = TRUE) {
  new_entry(text, TRUE, help, default, choices, metavar, range, env, dest, required)
}

new_entry <- function(text, operand, help, default, choices, metavar, range, env, dest,
                      required) {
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
  structure(class = "tolvexArg_entry", list(
    text = text, operand = operand, entries = entries, help = help, default = default,
    choices = choices, metavar = metavar, range = range, env = env, dest = dest,
    required = required
  ))
}

entry_fields <- c("text", "operand", "entries", "help", "default", "choices", "metavar",
                  "range", "env", "dest", "required")

# An entry is made again from its fields, so that one altered after it was
# made is judged as arg_option() would judge it.
checked_entry <- function(x, label) {
  if (!inherits(x, "tolvexArg_entry"))
    stop_declaration(sprintf(paste(
      "argument %s of arg_parse() must be an entry made by arg_option() or arg_operand(),",
      "not %s"), label, describe_value(x)))
  if (!is.list(x) || !identical(names(x), entry_fields) ||
      !(is.logical(x$operand) && length(x$operand) == 1L && !is.na(x$operand)))
    stop_declaration(sprintf("argument %s of arg_parse() is a malformed entry", label))
  tryCatch(
    new_entry(x$text, x$operand, x$help, x$default, x$choices, x$metavar, x$range, x$env,
              x$dest, x$required),
    error = function(e) stop_declaration(sprintf(
      "argument %s of arg_parse() is a malformed entry: %s", label, conditionMessage(e))))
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
                      prog = NULL, epilog = NULL) {
  entries <- list(...)
  labels <- names(entries)
  for (k in seq_along(entries))
    entries[[k]] <- checked_entry(entries[[k]],
                                  if (!is.null(labels) && nzchar(labels[[k]]))
                                    sprintf("'%s'", labels[[k]]) else k)
  form <- two_text_form(entries)
  if (missing(args) && !is.null(commanded$stage)) args <- command_args_or(args)
  parsed_ok <- arg_init(args, form$required, form$optional, usage, form$help, form$defaults,
                        form$choices, exclusive, form$metavar, description, version,
                        prog = prog, epilog = epilog, range = form$range, env = form$env,
                        one_of = one_of)
  if (!isTRUE(parsed_ok)) return(invisible(NULL))
  values <- lapply(seq_along(entries), function(k) entry_value(entries[[k]], form$keys[[k]]))
  names(values) <- form$names
  values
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
  list(required = paste(texts[required], collapse = " "),
       optional = paste(texts[!required], collapse = " "),
       help = field("help"), defaults = field("default", TRUE),
       choices = field("choices", TRUE), metavar = field("metavar"),
       range = field("range", TRUE), env = field("env"), keys = keys, names = names)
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
  if (!shape$operand && shape$least == 0L && !shape$unbounded && !shape$optional_value)
    return(arg_flag(key))
  if (!arg_present(key) && is.null(env_supplied(key)) && all(is.na(entry$default)))
    return(NULL)
  if (shape$optional_value || (!shape$unbounded && shape$least == 1L)) return(arg_get(key))
  values <- arg_values(key)
  # As arg_get() takes a repeated option: its last occurrence.
  keep <- shape$least
  if (!shape$operand && !shape$unbounded && !shape$remainder && length(values) > keep)
    values <- values[seq.int(length(values) - keep + 1L, length(values))]
  values
}
