# Where a dispatch of arg_command() stands between calls: which parse is
# the command's own, and the levels above it.

# Where the dispatch stands: NULL (none), "dispatched" (the global level is
# the latest parse) or "parsed" (the command's own parse went on below the
# levels the dispatch read, which answer what it does not declare).
commanded <- new.env(parent = emptyenv())

# Called by every arg_try() while a dispatch is remembered, once nothing
# can refuse the call: the first parse after arg_command() is the
# command's own (and the script's first one too when arg_command() parsed
# the command from its declarations), any later one ends the dispatch. The
# command's own parse goes on below the levels the dispatch read, which
# keep answering what they declare. `awaited`: what
# awaiting_command_parse() said before the call checked its arguments.
# TRUE when the parse goes on below the dispatch's levels.
command_level_args <- function(awaited) {
  if (awaited) {
    parsed_continue(length(commanded$outer))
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
  commanded$rest <- NULL
  commanded$owned <- NULL
  commanded$outer <- NULL
  name_program(NULL)
}

# The declarations of the levels above the latest parse, outermost first:
# a tool's, or those of the dispatch whose command's own parse it is.
levels_above <- function() {
  if (identical(commanded$stage, "parsed")) commanded$outer else parsed$outer
}

# The record of a command's own parse made of its two texts alone, below
# declared levels: queries take the declared way, on which each level
# answers by its own declarations, and this one has none.
undeclared_level <- list(model = NULL, page = FALSE, deprecated = FALSE)
