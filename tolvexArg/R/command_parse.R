# A tool with commands declared to arg_parse(): one parse of the whole
# command line, through every level it names, and one list of values.

# Each level's declarations, read once: the tool's (its options, then its
# command word and the rest) and every command's, named by its path, with
# the tree of their models that the parser walks. `own`: the tool's own
# entries, keys, result names and named groups, as a command's are kept;
# `root`: its declarations read; `complete`: the functions completing its
# values, keyed. Each level keeps the declarations of the levels above it
# (`outer`), from the tool's down.
tool_levels <- function(own, root, table, complete) {
  # By path, hashed: a tool may have thousands of commands.
  levels <- new.env(hash = TRUE, parent = emptyenv())
  levels[[level_name(character())]] <- list(decl = root, own = own, outer = list())
  node <- function(commands, path, outer) {
    children <- vector("list", length(commands))
    for (k in seq_along(commands)) {
      command <- commands[[k]]
      at <- c(path, names(commands)[[k]])
      # Read when the command was: every command of arg_parse() declares
      # its entries.
      decl <- attr(command, "decl")
      info <- attr(command, "entries")
      levels[[level_name(at)]] <- list(decl = decl, own = info, outer = outer)
      children[[k]] <- list(decl$model, names(command$commands) %||% character(),
                            node(command$commands, at, c(outer, list(decl))),
                            info$results %||% character(),
                            info$groups %||% list())
    }
    children
  }
  tree <- command_tree(list(root$model, names(table), node(table, character(), list(root)),
                            own$results %||% character(), own$groups %||% list()))
  checked <- FALSE
  for (name in names(levels)) checked <- checked || any_checked(levels[[name]]$own$entries)
  list(table = table, root = root, levels = levels, tree = tree, checked = checked,
       complete = complete)
}

# One parse of the tool's command line: help, mistakes and exits as
# arg_init() has them, each shown with the page of the level it was met
# at; the checks of each level's entries; the list of every level's values.
parse_commands <- function(tool, args, usage) {
  # One look at the variables that ask a run for something besides its
  # parse (completion, documentation, where the values came from).
  asked <- ask_environment(run_variables)
  if (asked) complete_if_asked(NULL, tool$table, decl = tool$root, complete = tool$complete)
  forget_command()
  root <- tool$root
  arm_commands(tool$tree, TRUE, !is.null(root$version))
  status <- .Call(C_rarg_parse, length(args), args, root$required, root$optional, "")
  result <- command_result(tool$tree)
  path <- result$path
  chosen <- tool$levels[[level_name(path)]]
  if (status != ARG_OK || !is.null(result$problem)) record_level(tool, path, usage, chosen$decl)
  if (status == ARG_HELP) {
    hold_help(if (result$topic == "version") paste0(root$prog, " ", root$version, "\n")
              else if (isTRUE(parsed$page)) paste0(help_page(parsed$decl), "\n", collapse = "")
              else usage_text(parsed$usage))
    help_shown(result$topic)
    return(invisible(NULL))
  }
  if (status == ARG_USAGE) told_mistake(result$error)
  if (status != ARG_OK) stop_bad_parse(status)
  if (!is.null(result$problem)) told_mistake(paste0("Error: ", result$problem))
  if (length(result$warnings)) warn_lines(result$warnings)
  # The script's own checks, level by level, each told with its level's
  # usage; the last level's record stays.
  if (tool$checked || (asked && debug_asked())) {
    for (k in 0:length(path)) {
      at <- path[seq_len(k)]
      record_level(tool, at, usage)
      level <- tool$levels[[level_name(at)]]
      entry_checks_passed(level$own$entries, level$own)
      show_sources_if_asked(if (k < length(path)) reserved_names,
                            if (k < length(path)) path[[k + 1L]], prog = level$decl$prog)
    }
  } else {
    record_level(tool, path, usage, chosen$decl)
  }
  if (length(path)) parsed$outer <- chosen$outer
  parsed$listed <- result$values
  result$values
}

# The record of the level at `path` as the latest parse: its usage line
# and page, the script's own `usage` for the tool's level. `decl`: its
# declarations, when the caller has them at hand.
record_level <- function(tool, path, usage, decl = tool$levels[[level_name(path)]]$decl) {
  if (length(path) || is.null(usage))
    record_parse(decl$required, decl$optional, decl$usage_line, decl, decl$page)
  else
    record_parse(decl$required, decl$optional, usage, decl, FALSE)
}

# The tool's own level has no words; no command's name starts with "<".
# A command of the tool's is its one word, without a call of paste().
level_name <- function(path) {
  if (length(path) == 1L) path[[1L]]
  else if (length(path)) paste(path, collapse = " ")
  else "<tool>"
}

# A mistake the parse or its checks found, with the usage of the level it
# was met at; the parse is already dropped.
told_mistake <- function(error) {
  record_failure(sub("^Error: ", "", sub("\n.*", "", error, useBytes = TRUE), useBytes = TRUE))
  user_mistake(parsed$failure, paste0(error, "\n", complaint_text()))
}
