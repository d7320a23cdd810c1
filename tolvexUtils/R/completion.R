#' Shell completion script from declaration models
#'
#' Generates a completion script for bash, zsh or fish from the models that
#' [declare_model()] made, the same ones the parser's checks and help page
#' read. The script is static: once sourced by the shell it completes
#' without starting R, except for an entry whose `complete` is a function,
#' for which it asks the tool itself.
#'
#' The completion offers every option by each of its aliases (either form
#' of a `--[no-]word` pair), `-h` and `--help` unless declared, and `-V`
#' and `--version` when the model declares a version, as the parser answers
#' them; the commands at the command position and each command's own
#' options after it; the choices of an option or operand as its values
#' (also after `--name=`), else what its `complete` declares, else nothing
#' for a number and file names for anything else; no value for an option
#' that takes none. What the user typed is matched as a prefix. Program
#' names, command names and choices are quoted in the generated code, so
#' that quotes, spaces or `$` in them are taken literally; control
#' characters in them are an error.
#'
#' @param shell `"bash"`, `"zsh"` or `"fish"`.
#' @param prog A single string: the program name that the shell completes
#'   for, as the user types it (e.g. `"tool.R"`).
#' @param model What [declare_model()] returned for the top level.
#' @param commands The program's commands, by name: each a one-line
#'   description, a model, or a list with `description` and `model` (either
#'   may be missing). A command without a model declares nothing of its
#'   own. When there are commands, the first operand is the command word
#'   and the top-level operands are not completed.
#'
#' @return A single string: the script, ending in a line feed, in the
#'   session's encoding as the models hold their texts. Save it where the
#'   shell looks for completions (for bash
#'   `~/.local/share/bash-completion/completions/PROG`, for zsh a file `_PROG`
#'   in a folder of `$fpath`, for fish `~/.config/fish/completions/PROG.fish`)
#'   or source it.
#' @export
#' @examples
#' top <- declare_model(optional = "-m|--method:1",
#'                      choices = list("-m" = c("fast", "exact")), version = "1.0")
#' head <- declare_model(required = "file", optional = "-n|--lines:1",
#'                       defaults = list("--lines" = 10L))
#' script <- model_completion_script("bash", "tool.R", top,
#'   commands = list(head = list(description = "show the first rows", model = head),
#'                   list = "list the tables"))
#' cat(substr(script, 1, 200))
model_completion_script <- function(shell, prog, model, commands = list()) {
  if (!is.character(shell) || length(shell) != 1L || is.na(shell))
    stop("`shell` must be one of \"bash\", \"zsh\" and \"fish\"", call. = FALSE)
  if (!is.character(prog) || length(prog) != 1L || is.na(prog))
    stop("`prog` must be a single non-NA string", call. = FALSE)
  .Call(C_call4, "completion_script_model", shell, enc2native(prog), model, model_commands(commands))
}

is_model <- function(x) typeof(x) == "externalptr"

model_commands <- function(commands) {
  if (is.null(commands) || length(commands) == 0L) return(list())
  if (is.character(commands)) commands <- as.list(commands)
  if (!is.list(commands) || is.null(names(commands)) || anyNA(names(commands)) ||
      any(names(commands) == ""))
    stop("`commands` must be named by the command words", call. = FALSE)
  # By position: looking each name up would cost the square of their number.
  lapply(seq_along(commands), function(k) {
    name <- names(commands)[[k]]
    command <- commands[[k]]
    if (is.character(command)) command <- list(description = command)
    else if (is_model(command)) command <- list(model = command)
    if (!is.list(command))
      stop(sprintf("command '%s' must be a description, a model or a list", name),
           call. = FALSE)
    unknown <- setdiff(names(command), c("description", "model"))
    if (length(unknown) > 0L)
      stop(sprintf("command '%s' has unknown field '%s'", name, unknown[[1L]]), call. = FALSE)
    description <- if (is.null(command$description)) "" else command$description
    if (!is.character(description) || length(description) != 1L || is.na(description))
      stop(sprintf("the description of command '%s' must be a single string", name),
           call. = FALSE)
    if (!is.null(command$model) && !is_model(command$model))
      stop(sprintf("the model of command '%s' must be what declare_model() returned", name),
           call. = FALSE)
    list(enc2native(name), enc2native(description), command$model)
  })
}
