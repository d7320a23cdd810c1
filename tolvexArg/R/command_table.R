# The commands of arg_command() and arg_parse(), read and checked: each
# command's fields, its declarations and what its own level parses.

command_fields <- c("description", "required", "optional", "help", "defaults", "choices",
                    "exclusive", "metavar", "range", "env", "one_of", "epilog", "commands",
                    "section", "deprecated", "complete", "type", "count", "multiple")

# `path`: the words of the command these commands belong to, for messages.
command_table <- function(commands, path = character()) {
  if (is.character(commands) && !is.object(commands)) commands <- as.list(commands)
  names <- names(commands)
  if (!is.list(commands) || is.object(commands) || !length(commands) || is.null(names) ||
      anyNA(names)) {
    if (!length(path)) stop_arg("commands", "a named character vector or a named list", commands)
    stop_declaration(sprintf("the commands of command '%s' must be a named list",
                             paste(path, collapse = " ")))
  }
  check_command_names(names, path)
  # By position: looking each name up would cost the square of their number.
  table <- vector("list", length(commands))
  for (k in seq_along(commands)) {
    entry <- commands[[k]]
    at <- c(path, names[[k]])
    sub <- if (is.list(entry) && !is.object(entry) && !is.null(entry[["commands"]]))
      command_table(entry[["commands"]], at)
    table[[k]] <- command_entry(entry, at, sub)
  }
  names(table) <- names
  table
}

# A command's `help` when it is its one line in the list of commands: one
# unnamed string.
one_line <- function(help) {
  if (is.character(help) && length(help) == 1L && is.null(names(help)) && !is.na(help)) help
}

check_command_names <- function(names, path) {
  bad <- !grepl("^[[:alnum:]_.][[:alnum:]_.-]*$", names)
  if (any(bad))
    stop_declaration(sprintf("command '%s' must be one word of letters, digits, '_', '.' and '-'",
                             paste(c(path, names[bad][[1L]]), collapse = " ")))
  if (anyDuplicated(names))
    stop_declaration(sprintf("`commands` names '%s' twice",
                             paste(c(path, names[anyDuplicated(names)]), collapse = " ")))
}

# A command's fields, checked, with its commands already read (`sub`). A
# `help` that is one unnamed string (or `brief`) is the command's line in
# the list of commands; `description` is shown on its own page; either
# stands for the other when it is not given.
command_entry <- function(entry, path, sub = NULL, brief = NULL, prog = NULL, decl = NULL,
                          listed = TRUE) {
  name <- paste(path, collapse = " ")
  if (is.character(entry) && length(entry) == 1L && !is.na(entry))
    return(list(description = entry, brief = entry))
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
  line <- one_line(entry$help)
  if (!is.null(line)) {
    entry$help <- NULL
    brief <- line
  }
  for (field in c("description", "required", "optional")) {
    value <- entry[[field]]
    if (!is.null(value) && !(is.character(value) && length(value) == 1L && !is.na(value)))
      stop_declaration(sprintf("the %s of command '%s' must be a single string", field, name))
  }
  entry$commands <- sub
  if (!is.null(sub)) {
    # Entries modelled already (`decl`) were judged as they were.
    if (is.null(decl))
      options_only(native_texts(entry$required %||% ""), native_texts(entry$optional %||% ""),
                   name, listed)
    # Parsed for its options and its command word, as the tool's level is.
    entry$optional <- entry$optional %||% ""
  }
  entry$brief <- brief %||% entry$description
  if (is.null(entry$description)) entry$description <- brief
  if (declares_entries(entry)) {
    if (is.null(decl)) decl <- command_declaration(entry, name, prog)
    attr(entry, "model") <- decl$model
    attr(entry, "decl") <- decl
  }
  else if (length(setdiff(names(entry), c("description", "brief"))))
    stop_declaration(sprintf(
      "command '%s' gives %s without its entries: declare them in `required` or `optional`",
      name, paste0("`", setdiff(names(entry), "description")[[1L]], "`")))
  entry
}

# A command's declarations are checked when the tool starts, whichever
# command its user chose: a mistake in one is the script's, named by its
# command, as arg_init() would name it. Returns the declarations read, whose
# model the command's completion reads; `prog`, when known, names the
# program in the command's usage line.
command_declaration <- function(entry, name, prog = NULL) {
  key <- level_key(entry)
  key[10L] <- list(prog)
  # Malformed texts, an argument of the wrong kind or a key not declared.
  tryCatch({
    declared_entries(key[[1L]], key[[2L]])
    do.call(read_declaration, key)
  }, error = function(e) {
    stop_declaration(sprintf("command '%s': %s", name, conditionMessage(e)))
  })
}

# What read_declaration() takes for a command's own parse: a command with
# commands of its own takes its command word and the rest as the tool's
# level does, and lists its commands on its page.
level_key <- function(entry) {
  optional <- native_texts(entry$optional %||% "")
  metavar <- entry$metavar
  rows <- NULL
  if (!is.null(entry$commands)) {
    optional <- paste(optional, command_word_texts)
    metavar <- c(metavar, command = "COMMAND", rest = "ARGS")
    rows <- command_rows(entry$commands)
  }
  list(native_texts(entry$required %||% ""), optional, entry$help, entry$defaults,
       entry$choices, entry$exclusive, metavar, entry$description, NULL, NULL, entry$epilog,
       entry$range, entry$env, entry$one_of, rows, section = entry$section,
       deprecated = entry$deprecated, complete = entry$complete, type = entry$type,
       count = entry$count, multiple = entry$multiple)
}

command_rows <- function(commands) {
  command_rows_of(names(commands),
                  vapply(commands, function(command) command$brief %||% "", ""))
}

# The rows of a list of commands, with the `help` command's unless the
# level has one of its own.
command_rows_of <- function(names, briefs) {
  rows <- vector("list", length(names))
  for (k in seq_along(names)) rows[[k]] <- c(names[[k]], briefs[[k]])
  if (!"help" %in% names) rows <- c(rows, list(c("help COMMAND", help_command_text)))
  rows
}

help_command_text <- "show the help of a command"

# A level that takes a command word declares options only, and no option
# listed under a name that the word and its arguments are listed under.
# `name`: the command the level belongs to, NULL for the tool's. `listed`:
# FALSE for entries of arg_parse(), whose names in the list (`dest` among
# them) are judged where they are declared.
options_only <- function(required, optional, name, listed = TRUE) {
  entries <- tryCatch(declared_entries(required, optional), error = function(e) NULL)
  if (is.null(entries)) return(invisible())
  if (any(entries$operand)) {
    operand <- entries$names[entries$operand][[1L]]
    stop_declaration(if (is.null(name)) sprintf(paste(
      "arg_command() declares options only: the first operand is the command word,",
      "so '%s' belongs to a command"), operand) else sprintf(paste(
      "command '%s' has commands of its own: its first operand is their command word,",
      "so '%s' belongs to one of them"), name, operand))
  }
  if (!listed) return(invisible())
  listed <- vapply(entry_names(entries$names), list_name, "")
  taken <- listed %in% reserved_names
  if (any(taken))
    stop_declaration(sprintf(paste0(
      if (is.null(name)) "" else sprintf("command '%s': ", name),
      "option '%s' would be listed as '%s', the name of the command word and its ",
      "arguments: give it another long name"), entries$names[taken][[1L]], listed[taken][[1L]]))
}

# The same for entries of arg_parse(), before they are modelled: the
# first operand among them is refused as its text alone would be.
options_only_entries <- function(entries, name) {
  for (entry in entries)
    if (entry$operand) return(options_only(entry$text, "", name, listed = FALSE))
  invisible()
}

# The names a level that takes a command word gives the word and the
# arguments after it.
reserved_names <- c("command", "rest")

# The texts of the command word and the arguments after it, after a
# level's own options.
command_word_texts <- "command rest:..."

declares_entries <- function(entry) !is.null(entry$required) || !is.null(entry$optional)
