# Where a dispatch of arg_command() stands between calls: which parse is
# the command's own, and the global level that answers queries after it.

# Where the dispatch stands: NULL (none), "dispatched" (the global level is
# the latest parse), "parsed" (the command's own parse followed; the global
# level answers what it does not declare) or "inside" (a query is being
# answered by the global level).
commanded <- new.env(parent = emptyenv())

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
