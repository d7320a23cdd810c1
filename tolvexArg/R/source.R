# Where each value came from: the command line, an environment variable or
# a declared default; and, for a tool run by a pipeline, every value with
# its source on the error stream.

#' Where a value came from
#'
#' `arg_source()` tells where the latest parse took the value of an entry
#' from, for a tool whose values may come from its command line, an
#' environment variable (see `env` in [arg_init()] and [arg_option()]) or
#' a declared default.
#'
#' Run with the environment variable `TOLVEXARG_DEBUG` set to `1` (or
#' `true`, `yes`), a tool built on [arg_parse()], [arg_init()] or
#' [arg_command()] writes, after each successful parse, every entry with its
#' value and its source on the error stream, one line each, and then goes
#' on with its work:
#'
#' \preformatted{
#' tolvexArg: the values of tool.R
#'   file            "data.csv"  command line
#'   -l|--level      0.9         command line
#'   -m|--method     "fast"      default
#'   --token         (hidden)    environment: TOOL_TOKEN
#' }
#'
#' The values of entries whose names or variables name a secret (a token,
#' a password, a secret, a credential, an API or private key, auth) are
#' shown as `(hidden)`, since such output ends up in the logs of
#' pipelines.
#'
#' @inheritParams arg_isInit
#' @return A single string: `"command line"` when the command line gave the
#'   entry, `"environment"` when its environment variable gave its value,
#'   `"default"` when it has its declared default (a flag not given has its
#'   default, `FALSE` unless declared), `NA` when it has no value. As the
#'   other queries, an error of class `tolvexArg_not_parsed` before any
#'   successful parse and of class `tolvexArg_declaration_error` for a name
#'   that is not declared; after a command's parse, the global options
#'   answer too.
#' @export
#' @examples
#' Sys.setenv(TOOL_METHOD = "exact")
#' arg_parse(arg_option("-l|--level:1", default = 0.95),
#'           arg_option("-m|--method:1", env = "TOOL_METHOD"),
#'           arg_option("-n:1"), arg_option("-v"),
#'           args = c("--level", "0.9"))
#' arg_source("--level")
#' arg_source("--method")
#' arg_source("-v")
#' arg_source("-n")
#' Sys.unsetenv("TOOL_METHOD")
arg_source <- function(name) {
  count <- ask_count(name)
  if (is.null(count)) {
    name <- native_texts(name)
    count <- parsed_count(name)
  }
  if (is.null(count)) query_failed(name)
  value_source(name, count)
}

value_source <- function(name, count) {
  if (count > 0L) return("command line")
  # An entry the command line did not give has a text only from its
  # variable, once the parse was checked.
  if (!is.na(parsed_get(name))) return("environment")
  declared <- if (!is.null(parsed$decl)) parsed_declared(name)
  if (!is.null(declared$default) && !all(is.na(declared$default))) return("default")
  if (names_a_flag(name)) return("default")
  NA_character_
}

names_a_flag <- function(name) {
  entry <- declared_entry(name)
  !is.null(entry) && !entry$operand && entry$least == 0L && !entry$unbounded &&
    !entry$optional_value
}

# The entry of the latest parse that answers to `name`, as
# declared_entries() describes it; NULL when none does.
declared_entry <- function(name) {
  entries <- declared_entries(parsed$required, parsed$optional)
  aliases <- lapply(entry_names(entries$names), expand_pair)
  at <- which(vapply(aliases, function(names) name[[1L]] %in% names, NA))
  if (!length(at)) return(NULL)
  lapply(entries, `[[`, at[[1L]])
}

# ---- TOLVEXARG_DEBUG -------------------------------------------------------------

debug_variable <- "TOLVEXARG_DEBUG"

# Every variable by which the environment asks a run for something other
# than its work; while none is set, a parse need not look further.
run_variables <- c(callback_entry_variable, doc_variable, completion_variable, debug_variable)

debug_asked <- function() {
  if (!ask_environment(debug_variable)) return(FALSE)
  value <- Sys.getenv(debug_variable)
  nzchar(value) && tolower(value) %in% c("1", "true", "yes")
}

# After a successful parse: its entries, their values and their sources on
# the error stream. `skip`: entries that are no part of what the script
# declared (a tool's command word and the rest, shown as `command`).
# Every successful parse asks; the table is made apart, so that a run that
# does not want it never loads the code.
show_sources_if_asked <- function(skip = character(), command = NULL, prog = script_prog()) {
  if (debug_asked()) show_sources(skip, command, prog)
  invisible()
}

show_sources <- function(skip, command, prog) {
  entries <- declared_entries(parsed$required, parsed$optional)
  names <- entries$names
  keep <- !names %in% skip
  rows <- lapply(which(keep), function(k) {
    aliases <- expand_pair(entry_names(names[[k]])[[1L]])
    key <- aliases[[1L]]
    value <- debug_value(entries, k, key)
    source <- arg_source(key)
    if (identical(source, "environment")) source <- paste0(source, variable_of(aliases))
    shown <- if (is.null(value) || !length(value) || is.na(source)) "(none)"
      else if (secret(c(aliases, variable_of(aliases)))) "(hidden)"
      else shown_value(value)
    c(names[[k]], shown, if (is.na(source)) "-" else source)
  })
  if (!is.null(command)) rows <- c(rows, list(c("COMMAND", shown_value(command), "command line")))
  lines <- paste0("tolvexArg: the values of ", prog)
  if (length(rows)) {
    table <- do.call(rbind, rows)
    pad <- function(x) formatC(x, width = -max(nchar(x, type = "width")))
    lines <- c(lines, sub(" +$", "", paste0("  ", pad(table[, 1L]), "  ", pad(table[, 2L]), "  ",
                                            table[, 3L])))
  }
  cat(paste0(lines, "\n"), sep = "", file = stderr())
  invisible()
}

# As arg_list() takes each entry's value.
debug_value <- function(entries, k, key) {
  if (!entries$operand[[k]] && entries$least[[k]] == 0L && !entries$unbounded[[k]] &&
      !entries$optional_value[[k]])
    return(arg_flag(key))
  values <- arg_values(key)
  keep <- if (entries$optional_value[[k]]) 1L else entries$least[[k]]
  if (!entries$operand[[k]] && !entries$unbounded[[k]] && !entries$remainder[[k]] &&
      length(values) > keep)
    values <- values[seq.int(length(values) - keep + 1L, length(values))]
  values
}

shown_value <- function(value) {
  texts <- if (is.character(value)) encodeString(value, quote = "\"") else as.character(value)
  paste(texts, collapse = " ")
}

# ": VAR" for the variable declared for any of the aliases, when the
# declarations at hand name it.
variable_of <- function(aliases) {
  env <- parsed$decl$env
  variable <- env[intersect(names(env), aliases)]
  if (length(variable)) paste0(": ", variable[[1L]]) else ""
}

secret_words <- "token|secret|passw|pwd|credential|api.?key|access.?key|private.?key|auth(?!or)"

secret <- function(names) any(grepl(secret_words, names, ignore.case = TRUE, perl = TRUE))
