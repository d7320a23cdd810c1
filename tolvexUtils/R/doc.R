#' Documentation from a declaration model
#'
#' Writes a tool's documentation from the model [declare_model()] made, the
#' same one its help page and completion come from: a manual page in roff
#' (`"man"`), a Markdown page (`"md"`) or an Rd file (`"rd"`) for the
#' package that ships the tool. Each holds the usage line, the description,
#' every argument and option with its notes (required, default, choices,
#' range, environment variable), the built-in help and version options, the
#' commands with their own usage and entries, and the epilog.
#'
#' Every text is escaped for its format: a help text holding `\`, `%`,
#' braces, backticks or a leading `.` or `'` shows as written and starts no
#' markup of its own. Control characters are dropped, a line break within a
#' paragraph becomes a space, and paragraphs apart by a blank line stay
#' apart.
#'
#' @param format `"man"`, `"md"` or `"rd"`.
#' @param model What [declare_model()] returned for the tool.
#' @param commands The tool's commands, by name, as
#'   [model_completion_script()] takes them: each a description, a model,
#'   or a list with `description` and `model`.
#'
#' @return A single string ending in a line feed, in the session's encoding
#'   as the model holds its texts.
#' @export
#' @examples
#' model <- declare_model("file", "-n|--lines:1", prog = "tool.R",
#'                        description = "Show the first rows of a file.",
#'                        help = c(file = "a CSV file", "--lines" = "how many"),
#'                        defaults = list("--lines" = 10L))
#' cat(model_documentation("md", model))
model_documentation <- function(format, model, commands = list()) {
  .Call(C_call3, "model_documentation", format, model, model_commands(commands))
}
