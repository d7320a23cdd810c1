#' The declaration model
#'
#' Everything a script declares about its command line, read and checked in
#' one native call and kept as one object that the parse's checks, the typed
#' answers, the help page and the completion scripts read.
#'
#' @param required,optional Single strings: the entries a command line must
#'   carry and those it may carry, separated by white space.
#' @param help,metavar Named character vectors keyed by any name of an
#'   entry: its description and its placeholder.
#' @param defaults A named list of integer, double, character or logical
#'   vectors; the type of each declares the entry's type.
#' @param choices A named list of vectors of allowed values.
#' @param exclusive,one_of Lists of character vectors naming entries: at
#'   most one, and exactly one, of each may be given.
#' @param description,version,epilog `NULL` or single strings.
#' @param prog A single string: the program's name.
#' @param range A named list of `c(low, high)` pairs, or of
#'   `list(c(low, high), closed = c(FALSE, TRUE))` where a bound is not
#'   itself allowed (`closed` one `TRUE`/`FALSE` for both bounds, or one for
#'   each).
#' @param env A named character vector of environment variable names.
#' @param commands `NULL`, or a list of `c(name, description)` rows: the
#'   commands a help page lists.
#' @param section A named character vector keyed by any name of an entry:
#'   the heading the entry is listed under on the help page, `NA` for the
#'   default one (`Arguments` or `Options`; a section of either title joins
#'   it). Under each heading the page lists the entries `section` names in
#'   its order, then the others in the order of the texts. A section makes
#'   a help page.
#' @param deprecated A named character vector keyed by any name of an
#'   entry: why the entry is deprecated (`"use --out instead"`, or `""`),
#'   shown as a note on the help page; [model_deprecations()] words the
#'   warning a parse that gives the entry owes. `NA` for none.
#' @param complete A named list: how the shell completes an entry's values
#'   where it has no choices. Each element is a file pattern (a single
#'   string holding `*`, `?` or `[`, such as `"*.csv"`), `"dir"` (directory
#'   names), `"none"` (nothing), a character vector of words, or a function
#'   of the word typed that returns the words to offer (the completion
#'   script asks the tool itself; see [model_completion_script()]).
#' @param type A named character vector: the type of an entry's values,
#'   `"character"`, `"integer"`, `"double"` or `"logical"`, for an entry
#'   without a default of that type; a default of another type must read
#'   as a value of it (`2` of an integer entry is `2L`).
#' @param count A character vector naming flags that count how often they
#'   are given: their typed answer is that number, an integer.
#' @param multiple A character vector naming options of one value that may
#'   be repeated and keep every value (their default may have several).
#'
#' @details Texts marked in another encoding than the session's (such as Latin-1
#' help, defaults or choices in a UTF-8 session) are converted to it first,
#' as the command line's arguments are.
#'
#' @return `declare_model()`: an external pointer to the model; or, when the
#'   declarations are refused (a key no entry has, one entry named twice, a
#'   default, choice, range or variable that does not fit its entry), a
#'   single string saying why. Malformed `required` or `optional` give an
#'   empty model: the parser reports them.
#'
#'   `model_declares()`: `TRUE` when `name` is any name of a declared
#'   entry (either form of a `--[no-]word` pair), else `FALSE`.
#' @export
#' @examples
#' model <- declare_model("file", "-n|--count:1", defaults = list("-n" = 3L),
#'                        range = list("--count" = c(1L, 9L)))
#' model_declares(model, "--count")
#' declare_model("file", "-n:1", defaults = list("--cont" = 1L))
declare_model <- function(required = "", optional = "", help = NULL, defaults = NULL,
                          choices = NULL, exclusive = NULL, metavar = NULL,
                          description = NULL, version = NULL, prog = "R", epilog = NULL,
                          range = NULL, env = NULL, one_of = NULL, commands = NULL,
                          section = NULL, deprecated = NULL, complete = NULL, type = NULL,
                          count = NULL, multiple = NULL) {
  help <- in_session(help)
  defaults <- in_session(defaults)
  choices <- in_session(choices)
  .Call(C_call1, "declare_model", list(
    required, optional, help, defaults, shown_defaults(defaults), choice_texts(choices),
    in_session(exclusive), in_session(metavar), in_session(description),
    in_session(version), in_session(prog), in_session(epilog), in_session(range),
    NULL, in_session(env), in_session(one_of), in_session(commands),
    in_session(section), in_session(deprecated), complete_texts(complete),
    in_session(type), in_session(count), in_session(multiple), choice_types(choices)
  ))
}

# Texts, names included, in the session's encoding: a Latin-1 "caf\xe9"
# among the choices must equal the "caf\u00e9" a UTF-8 command line gives.
# Lists are converted element by element; texts marked "bytes" stay as
# they are.
in_session <- function(x) {
  if (is.list(x) && !is.object(x)) {
    converted <- lapply(x, in_session)
    attributes(converted) <- attributes(x)
    x <- converted
  } else if (is.character(x)) {
    x <- enc_native(x)
  }
  if (!is.null(names(x))) names(x) <- enc_native(names(x))
  x
}

enc_native <- function(x) {
  marks <- Encoding(x)
  if (all(marks == "unknown" | marks == "bytes")) return(x)
  convert <- marks %in% c("UTF-8", "latin1")
  x[convert] <- enc2native(x[convert])
  x
}

# The type of each vector of choices, as R names it ("integer" for 1:3),
# "" where it cannot be a list of choices.
choice_types <- function(choices) {
  if (!length(choices) || !is.list(choices)) return(NULL)
  vapply(choices, function(x) {
    if (is.atomic(x) && !is.object(x) && typeof(x) %in%
        c("character", "integer", "double", "logical")) typeof(x) else ""
  }, "", USE.NAMES = FALSE)
}

#' @rdname declare_model
#' @param model What `declare_model()` returned.
#' @param name A single string: a name to look up.
#' @export
model_declares <- function(model, name) .Call(C_call2, "model_declares", model, name)

# Each default as R prints its elements: 1e-120, TRUE, "a text" (quoted,
# so that "" and " " show). A number of at most seven significant digits
# prints as as.character() gives it, at a fraction of format()'s cost.
shown_defaults <- function(defaults) {
  if (!length(defaults) || !is.list(defaults)) return(NULL)
  # A default of any other type (or a factor, an integer vector with a
  # class) is refused by the model; what it shows does not matter.
  types <- vapply(defaults, typeof, "", USE.NAMES = FALSE)
  plain <- types %in% c("character", "double", "integer", "logical")
  shown <- vector("list", length(defaults))
  single <- plain & lengths(defaults) == 1L
  for (type in c("character", "double", "integer", "logical")) {
    at <- single & types == type
    if (any(at))
      shown[at] <- as.list(shown_values(unlist(defaults[at], use.names = FALSE)))
  }
  many <- which(plain & !single)
  shown[many] <- lapply(defaults[many], shown_values)
  shown
}

shown_values <- function(x) {
  if (is.character(x)) encodeString(x, quote = "\"") else
    if (is.double(x)) shown_numbers(x) else as.character(x)
}

shown_numbers <- function(x) {
  if (!length(x)) return(character())
  shown <- as.character(x)
  slow <- !(is.finite(x) & signif(x, 7L) == x) & !is.na(x)
  shown[slow] <- vapply(x[slow], format, "", USE.NAMES = FALSE)
  shown
}

# Choices go over as the texts R prints them as ("1e+05" of 1e5); a vector
# that cannot be a list of choices (NA, empty, not atomic) goes as NULL.
choice_texts <- function(choices) {
  if (!length(choices) || !is.list(choices)) return(choices)
  usable <- vapply(choices, function(x) {
    is.atomic(x) && !is.object(x) && length(x) > 0L && !anyNA(x)
  }, NA, USE.NAMES = FALSE)
  texts <- vector("list", length(choices))
  texts[usable] <- lapply(choices[usable], as.character)
  names(texts) <- names(choices)
  texts
}

# Each way of completing as the model reads it: the kind's name, then the
# pattern or the words. A function stays in R; the model learns only that
# the tool answers for that entry.
complete_texts <- function(complete) {
  if (!length(complete) || !is.list(complete)) return(NULL)
  texts <- lapply(complete, complete_kind)
  names(texts) <- names(complete)
  texts
}

complete_kind <- function(x) {
  if (is.function(x)) return("function")
  if (!is.character(x) || is.object(x) || !length(x) || anyNA(x)) return("invalid")
  if (length(x) == 1L) {
    if (x %in% c("dir", "none")) return(x)
    if (grepl("[*?[]", x)) return(c("pattern", x))
  }
  c("words", x)
}

#' Entries declared one record each
#'
#' `declare_entries()` builds the model of a tool from its entries, each
#' declared by a record of its own (what `arg_option()` of tolvexArg makes),
#' in one native call: the texts the parser reads, each entry's name for
#' queries and in the list of values, and its placeholder are all derived
#' from the records. `model_values()` reads every value of the latest parse
#' into one named list.
#'
#' @param entries A list of records, each a list with the fields `text` (one
#'   entry written as `required` and `optional` write them), `operand`, `help`,
#'   `default`, `choices`, `metavar`, `range`, `closed`, `env`, `dest`,
#'   `required`, `flag`, `count`, `type`, `multiple`, `section`, `check`
#'   (only whether it is `NULL` matters), `deprecated` and `complete`, each as
#'   [declare_model()] takes it for one entry. An option written by its names
#'   alone takes one value unless `flag`, `count` or a default of `TRUE` or
#'   `FALSE` makes it a switch.
#' @param exclusive,one_of,description,version,prog,epilog As for
#'   [declare_model()]; a group given a name (`list(format = c("--json",
#'   "--csv"))`) has an element of that name in the list of values.
#' @param reserved A character vector: names the list of values keeps for
#'   itself, which no entry may give.
#' @param where A single string put before every message, such as
#'   `"command 'add': "`.
#' @param commands For a level with commands: a list of rows, each the
#'   name of a command and its line on the help page (as `commands` of
#'   [declare_model()] takes them). The level then takes its command word
#'   and the arguments after it as the optional operands `command` and
#'   `rest:...`, after every option.
#'
#' @return `declare_entries()`: a list of `model` (as [declare_model()]
#'   returns it), `required` and `optional` (the texts), `keys` and `names`
#'   (per entry, its name for queries and in the list of values),
#'   `metavar` (the placeholders, keyed) and `reordered` (whether the texts
#'   list the entries in another order than declared); or, when the
#'   declarations are refused, a single string saying why.
#'
#'   `model_values()`: a named list, each entry's value under its name (a
#'   flag `TRUE` or `FALSE`, a counted one an integer, an entry of one value
#'   at a time that value, any other every value, typed; `NULL` when absent
#'   with no variable and no default), then each named group's member given
#'   without its dashes (`NULL` when none was).
#' @export
#' @examples
#' records <- list(
#'   list(text = "-n|--count", operand = FALSE, help = "how many", default = 3L,
#'        choices = NULL, metavar = NULL, range = NULL, closed = TRUE, env = NULL,
#'        dest = NULL, required = FALSE, flag = FALSE, count = FALSE, type = NULL,
#'        multiple = FALSE, section = NULL, check = NULL, deprecated = NULL,
#'        complete = NULL))
#' declared <- declare_entries(records)
#' declared$optional
declare_entries <- function(entries, exclusive = NULL, one_of = NULL, description = NULL,
                            version = NULL, prog = "R", epilog = NULL, reserved = NULL,
                            where = "", commands = NULL) {
  field <- function(name) lapply(entries, `[[`, name)
  defaults <- in_session(field("default"))
  choices <- in_session(field("choices"))
  given <- !vapply(choices, is.null, NA)
  types <- character(length(choices))
  types[given] <- choice_types(choices[given])
  shown <- shown_defaults(defaults)
  texts <- choice_texts(choices)
  records <- vector("list", length(entries))
  for (k in seq_along(entries)) {
    entry <- in_session(unclass(entries[[k]]))
    range <- entry$range
    if (!is.null(range) && !all(entry$closed)) range <- list(range, closed = entry$closed)
    records[[k]] <- list(
      entry$text, entry$operand, entry$help, defaults[[k]], shown[[k]], texts[[k]],
      if (given[[k]]) types[[k]], entry$metavar, range, entry$env, entry$dest, entry$required,
      entry$flag, entry$count, entry$type, entry$multiple, entry$section, !is.null(entry$check),
      entry$deprecated, if (!is.null(entry$complete)) complete_kind(entry$complete))
  }
  .Call(C_call2, "declare_entries", records, list(
    in_session(exclusive), in_session(one_of), in_session(description), in_session(version),
    in_session(prog), in_session(epilog), reserved, where, in_session(commands)))
}

#' @rdname declare_entries
#' @param model The `model` of `declare_entries()` or what [declare_model()]
#'   returned, against which the latest parse was checked ([model_check()]);
#'   `NULL` for the model of the latest checked parse, whichever it is.
#' @param results `NULL`, or a character vector of the entries' names in the
#'   list, keyed by any name of each, in place of those the model holds.
#' @export
model_values <- function(model, results = NULL) {
  .Call(C_call2, "model_values", model, results)
}
