# A script run with TOLVEXARG_COMPLETE set prints a completion script for
# itself instead of doing its work, so that every tool built on the package
# can be given completion without writing any code for it. The same run
# answers the completion script's questions about values only the tool
# knows, and TOLVEXARG_DOC prints the tool's documentation.

completion_variable <- "TOLVEXARG_COMPLETE"
completion_shells <- c("bash", "zsh", "fish")

# Set by the completion script when it asks the tool for the values of an
# entry declared with a function: the entry's key as the script declared
# it, the command it belongs to (empty for the top level), and the word
# typed so far, handed over as data.
callback_entry_variable <- "TOLVEXARG_COMPLETE_ENTRY"
callback_command_variable <- "TOLVEXARG_COMPLETE_COMMAND"
callback_word_variable <- "TOLVEXARG_COMPLETE_WORD"

# Ends the script after printing its completion script, the words asked
# for, or its documentation, when asked to.
# `key`: the declarations as the parse reads them (the arguments of
# read_declaration() in a list), so that the completion offers exactly what
# the parse accepts and the script's mistakes get the same error as when it
# parses; or `decl`, the declarations already read, with `complete`, the
# functions that complete values, keyed. `commands`: the tool's commands as
# arg_command() reads them.
# Interactively the variables are left alone: a console that inherited
# one would otherwise end at the first parse.
# Every parse asks; the answer is made apart, so that a run that asks for
# nothing never loads the code.
complete_if_asked <- function(key, commands = list(), decl = NULL, complete = key$complete) {
  if (ask_environment(completion_asked_variables) && !interactive_session())
    answer_requests(key, commands, decl, complete)
  invisible()
}

answer_requests <- function(key, commands, decl, complete) {
  read <- function() if (is.null(decl)) declaration(native_key(key)) else decl
  answer_completion_if_asked(complete, commands)
  document_if_asked(read, commands)
  shell <- Sys.getenv(completion_variable)
  if (!nzchar(shell)) return(invisible())
  if (!shell %in% completion_shells)
    arg_error(sprintf("%s must be one of %s, not '%s'", completion_variable,
                      paste0("'", completion_shells, "'", collapse = ", "), shell))
  cat(model_completion_script(shell, script_prog(), read()$model,
                              completion_commands(commands)))
  end_script(0L)
}

# In the session's encoding, as the parse reads them.
native_key <- function(key) {
  key[[1L]] <- native_texts(check_string(key[[1L]], "required"))
  key[[2L]] <- native_texts(check_string(key[[2L]], "optional"))
  key
}

# The commands as the completion generator takes them: each with the model
# of its own declarations, when it has them; the built-in `help` command
# completes the command names.
completion_commands <- function(commands) {
  table <- lapply(commands, function(entry) {
    list(description = entry$brief, model = completion_model(entry))
  })
  if (length(commands) && is.null(commands[["help"]]))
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

# The words a function declared in `complete` gives for the word typed,
# one a line; nothing when it fails, takes no such entry, or answers
# anything but text. Words holding a line break or another control
# character could not be told apart by the shell and are left out.
answer_completion_if_asked <- function(complete, commands) {
  entry <- Sys.getenv(callback_entry_variable, NA_character_)
  if (is.na(entry)) return(invisible())
  command <- Sys.getenv(callback_command_variable)
  table <- if (nzchar(command)) commands[[command]]$complete else complete
  answer <- table[[entry]]
  words <- character()
  if (is.function(answer)) {
    words <- tryCatch(answer(Sys.getenv(callback_word_variable)), error = function(e) NULL)
    if (!is.character(words) && !is.numeric(words)) words <- character()
    words <- as.character(words)
    words <- words[!is.na(words) & !grepl("[[:cntrl:]]", words, useBytes = TRUE)]
  }
  if (length(words)) writeLines(words)
  end_script(0L)
}

doc_variable <- "TOLVEXARG_DOC"
doc_formats <- c("man", "md", "rd")

# Set, even empty, they ask a run for completion or documentation.
completion_asked_variables <- c(callback_entry_variable, doc_variable, completion_variable)

document_if_asked <- function(read, commands) {
  format <- Sys.getenv(doc_variable)
  if (!nzchar(format)) return(invisible())
  if (!format %in% doc_formats)
    arg_error(sprintf("%s must be one of %s, not '%s'", doc_variable,
                      paste0("'", doc_formats, "'", collapse = ", "), format))
  decl <- read()
  listed <- lapply(commands, function(entry) {
    list(description = entry$description %||% "", model = attr(entry, "model"))
  })
  cat(model_documentation(format, decl$model, listed))
  end_script(0L)
}
