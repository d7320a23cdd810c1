# What arg_option() and arg_operand() declare beyond the parser's own
# declarations: the script's checks of values, groups read back as one
# value, and the order and sections of the help page.

# The headings of the page, keyed by each entry's first name. They go to
# the model when some entry has one, or when the page would otherwise list
# the required entries first (as the texts do) rather than in declared
# order; with neither, nothing changes the plain parse.
page_order <- function(form, description, version, epilog) {
  page <- !is.null(form$help) || !is.null(description) || !is.null(version) ||
    !is.null(epilog) || !is.null(form$deprecated)
  if (any(!is.na(form$sections)) || (page && form$reordered)) form$sections
}

# The named groups of `exclusive` and `one_of`; a name the list already
# gives (an entry's, or another group's) is the script's mistake.
named_groups <- function(exclusive, one_of, taken, where = "") {
  groups <- c(if (is.list(exclusive)) exclusive, if (is.list(one_of)) one_of)
  labels <- names(groups)
  if (is.null(labels)) return(list())
  keep <- !is.na(labels) & nzchar(labels)
  groups <- groups[keep]
  labels <- labels[keep]
  twice <- anyDuplicated(labels)
  if (twice) stop_declaration(sprintf("%stwo groups are named '%s'", where, labels[[twice]]))
  clash <- intersect(labels, taken)
  if (length(clash))
    stop_declaration(sprintf(
      "%sthe group '%s' takes a name an entry gives in the result: name the group otherwise or give the entry a `dest`",
      where, clash[[1L]]))
  groups
}

# The script's own checks of the values of its entries, once the parse has
# passed the parser's: a value refused is its user's mistake, reported as
# the parser's are; the parse is undone first.
any_checked <- function(entries) any(vapply(entries, function(entry) !is.null(entry$check), NA))

entry_checks_passed <- function(entries, form) {
  checked <- vapply(entries, function(entry) !is.null(entry$check), NA)
  if (!any(checked)) return(invisible(TRUE))
  passed <- FALSE
  # A check that fails is the script's mistake: no parse it did not pass
  # answers queries.
  on.exit(if (!passed) undo_parse())
  problem <- check_problem(entries[checked], form$keys[checked])
  passed <- is.null(problem)
  if (passed) return(invisible(TRUE))
  report <- paste0("Error: ", problem, "\n", complaint_text())
  undo_parse()
  passed <- TRUE
  record_failure(problem)
  user_mistake(problem, report)
}

undo_parse <- function() {
  parsed_drop()
  if (!is.null(commanded$stage)) forget_command()
}

check_problem <- function(entries, keys) {
  for (k in seq_along(entries)) {
    problem <- value_check_problem(entries[[k]], keys[[k]])
    if (!is.null(problem)) return(problem)
  }
  NULL
}

# Each value the command line gave, or else the variable; a default is the
# script's own and is not checked.
value_check_problem <- function(entry, key) {
  given <- arg_present(key)
  texts <- if (given) parsed_values(key) else if (!is.null(entry$env)) parsed_get(key)
  texts <- texts[!is.na(texts)]
  if (!length(texts)) return(NULL)
  values <- arg_values(key)
  kind <- if (entry$operand) "argument" else "option"
  for (v in seq_along(texts)) {
    name <- if (given) parsed_typed_name(key, v) else NA_character_
    subject <- sprintf("%s '%s'", kind, if (is.na(name)) key else name)
    if (!given) subject <- sprintf("environment variable '%s' of %s", entry$env, subject)
    verdict <- check_verdict(entry$check, values[[v]], subject)
    if (!isTRUE(verdict)) return(sprintf("%s %s, not '%s'", subject, verdict, texts[[v]]))
  }
  NULL
}

# TRUE or the message; anything else, or an error, is the script's own
# mistake. A usage error (the check called arg_stop()) goes on as it is.
check_verdict <- function(check, value, subject) {
  verdict <- withCallingHandlers(check(value), error = function(e) {
    if (!inherits(e, "tolvexArg_usage_error"))
      stop_check(sprintf("the check of %s failed: %s", subject, conditionMessage(e)), e)
  })
  if (isTRUE(verdict) || (is.character(verdict) && length(verdict) == 1L && !is.na(verdict)))
    return(verdict)
  stop_check(sprintf("the check of %s must return TRUE or a single string, not %s", subject,
                     describe_value(verdict)))
}
