#' A tool's commands, parsed in one pass
#'
#' A tool with commands (`tool remote add NAME`) has a level per command,
#' each with its own model. `command_tree()` joins the levels into one tree
#' in one native call. `arm_commands()` readies the next parse of the
#' tool's own texts to go on into the command its command word names, and
#' so on down, in one pass over the command line. `command_result()` then
#' reads that parse back in one call: it checks every level against its
#' model and returns every level's values in one list.
#'
#' After such a parse, [parsed_get()] and the other queries answer a name
#' from the deepest level that declares it.
#'
#' @param node A level: `list(model, words, children, results, groups)`.
#'   - `model`: what [declare_model()] returned, from texts that are well
#'     formed. A level with commands declares the operands `command` (the
#'     command word) and `rest:...` (the arguments after it).
#'   - `words` and `children`: a character vector and a list of as many
#'     levels, the commands of this level.
#'   - `results`: the entries' names in the list of values, keyed by any of
#'     each one's names.
#'   - `groups`: a named list of character vectors, the members of each
#'     named group. The list of values gives each group the member given,
#'     without its dashes, or `NULL`.
#' @param tree What `command_tree()` returned.
#' @param quiet `TRUE` to leave the mistakes of the parse for the caller to
#'   print.
#' @param version `TRUE` when the tool answers `--version` (and `-V` unless
#'   it declares `-V`).
#'
#' @return `command_tree()`: the tree, an external pointer. A malformed
#'   `node` is an error.
#'
#'   `arm_commands()`: `NULL`, invisibly.
#'
#'   `command_result()`: a list of
#'   - `path`: the command words entered, up to the level at which help, a
#'     mistake or a refused value was met;
#'   - `error`: the parser's error lines after a mistake;
#'   - `topic`: `"help"` or `"version"` after help;
#'   - `problem`: what the checks refused, after which the parse is dropped;
#'   - `warnings`: one line per deprecated entry given;
#'   - `values`: once the parse passed, the tool's values, then `command`
#'     (the words), then each command level's values.
#'
#'   Fields that do not apply are `NULL`.
#' @export
#' @examples
#' leaf <- declare_model("name", "-f")
#' top <- declare_model("", "-v command rest:...")
#' tree <- command_tree(list(top, "add", list(list(leaf, character(), list(),
#'   c(name = "name", "-f" = "force"), list())), c("-v" = "verbose"), list()))
#' typeof(tree)
command_tree <- function(node) .Call(C_call1, "command_tree", node)

#' @rdname command_tree
#' @export
arm_commands <- function(tree, quiet, version) {
  invisible(.Call(C_call3, "arm_commands", tree, quiet, version))
}

#' @rdname command_tree
#' @export
command_result <- function(tree) .Call(C_call1, "command_result", tree)
