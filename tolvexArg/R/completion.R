# A script run with TOLVEXARG_COMPLETE set prints a completion script for
# itself instead of doing its work, so that every tool built on the package
# can be given completion without writing any code for it.

completion_variable <- "TOLVEXARG_COMPLETE"
completion_shells <- c("bash", "zsh", "fish")

# Ends the script after printing its completion script when asked to.
# `key`: the declarations as the parse reads them (the arguments of
# read_declaration() in a list), so that the completion offers exactly what
# the parse accepts and the script's mistakes get the same error as when it
# parses. Interactively the variable is left alone: a console that
# inherited it would otherwise end at the first parse.
complete_if_asked <- function(key, commands = list()) {
  shell <- Sys.getenv(completion_variable)
  if (!nzchar(shell) || interactive_session()) return(invisible())
  if (!shell %in% completion_shells)
    arg_error(sprintf("%s must be one of %s, not '%s'", completion_variable,
                      paste0("'", completion_shells, "'", collapse = ", "), shell))
  # In the session's encoding, as the parse reads them.
  key[[1L]] <- native_texts(check_string(key[[1L]], "required"))
  key[[2L]] <- native_texts(check_string(key[[2L]], "optional"))
  decl <- declaration(key)
  cat(model_completion_script(shell, script_prog(), decl$model, commands))
  end_script(0L)
}

# The commands as the completion generator takes them: each with the model
# of its own declarations, when it has them; the built-in `help` command
# completes the command names.
completion_commands <- function(commands) {
  table <- lapply(commands, function(entry) {
    list(description = entry$brief, model = completion_model(entry))
  })
  if (is.null(commands[["help"]]))
    table[["help"]] <- list(description = help_command_text,
                            model = declare_model("", "command",
                                                  choices = list(command = names(commands))))
  table
}

# A command with commands of its own completes their words where its
# command word goes.
completion_model <- function(entry) {
  if (is.null(entry$commands)) return(attr(entry, "model"))
  key <- level_key(entry)
  key[[5L]] <- c(key[[5L]], list(command = names(entry$commands)))
  key[[10L]] <- script_prog()
  do.call(declare_model, key)
}
