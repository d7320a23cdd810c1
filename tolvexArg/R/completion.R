# A script run with TOLVEXARG_COMPLETE set prints a completion script for
# itself instead of doing its work, so that every tool built on the package
# can be given completion without writing any code for it.

completion_variable <- "TOLVEXARG_COMPLETE"
completion_shells <- c("bash", "zsh", "fish")

# Ends the script after printing its completion script when asked to.
# Interactively the variable is left alone: a console that inherited it
# would otherwise end at the first parse.
complete_if_asked <- function(required, optional, choices, version, commands = list()) {
  shell <- Sys.getenv(completion_variable)
  if (!nzchar(shell) || interactive()) return(invisible())
  if (!shell %in% completion_shells)
    arg_error(sprintf("%s must be one of %s, not '%s'", completion_variable,
                      paste0("'", completion_shells, "'", collapse = ", "), shell))
  # The script's mistakes get the same error as when it parses.
  read_declaration(required, optional, NULL, NULL, choices, NULL, NULL, NULL, version)
  if (!is.null(version) && !declares(required, optional, "--version"))
    optional <- paste(optional, if (declares(required, optional, "-V")) "--version" else
      "-V|--version")
  cat(completion_script(shell, script_prog(), required, optional,
                        if (is.null(choices)) list() else choices, commands))
  quit(save = "no", status = 0L)
}

declares <- function(required, optional, name) {
  entries <- tryCatch(declared_entries(required, optional), error = function(e) NULL)
  !is.null(entries) && name %in% unlist(entry_names(entries$names))
}

# The commands as the completion generator takes them; the built-in `help`
# command completes the command names.
completion_commands <- function(commands) {
  table <- lapply(commands, function(entry) entry[intersect(names(entry), completion_fields)])
  if (is.null(commands[["help"]]))
    table[["help"]] <- list(description = help_command_text, optional = "command",
                            choices = list(command = names(commands)))
  table
}
