# A tool's levels joined into one tree, a parse that walks it in one pass,
# and the one call that reads that parse back.

tool_tree <- function() {
  add <- declare_model("name", "-f|--force")
  top <- declare_model("", "-v|--verbose command rest:...", version = "1.0")
  leaf <- list(add, character(), list(), c(name = "name", "--force" = "force"), list())
  list(top = top, node = list(top, "add", list(leaf), c("--verbose" = "verbose"), list()))
}

test_that("a tree that is not well formed is refused with a clear error", {
  made <- tool_tree()
  top <- made$top
  plain <- declare_model("", "-v")
  refused <- list(
    list("a level", "each level must be a list of 5 parts"),
    list(list(top, "add", list()), "each level must be a list of 5 parts"),
    list(list(NULL, character(), list(), character(), list()), "needs a model"),
    list(list(declare_model("", "a:+ b:+"), character(), list(), character(), list()),
         "needs a model of well-formed texts"),
    list(list(top, "add", list(), character(), list()), "words and children must pair up"),
    list(list(top, 1, list(made$node), character(), list()), "words and children must pair up"),
    list(list(plain, "add", list(made$node[[3]][[1]]), character(), list()),
         "must declare 'command' and 'rest'"),
    list(list(top, c("add", "add"), rep(made$node[[3]], 2), character(), list()),
         "the command 'add' is given twice"),
    list(list(top, character(), list(), c("--bogus" = "b"), list()),
         "results name '--bogus', which is not declared"),
    list(list(top, character(), list(), "verbose", list()), "must be a named character vector"),
    list(list(top, character(), list(), character(), list("-v")), "groups must be a named list"),
    # A mistake below names the command it sits in.
    list(list(top, "add", list(list(NA, character(), list(), character(), list())),
              character(), list()), "needs a model .* add")
  )
  for (case in refused)
    expect_error(command_tree(case[[1]]), case[[2]], label = case[[2]])
  # Nested past any tool's need: refused, not a crash.
  deep <- list(plain, character(), list(), character(), list())
  for (k in 1:1001) deep <- list(top, "a", list(deep), character(), list())
  expect_error(command_tree(deep), "nested more than 1000 levels")
  expect_error(arm_commands("a tree", TRUE, FALSE), "`tree` must be a tool's commands")
  expect_error(command_result(top), "`tree` must be a tool's commands")
})

test_that("one parse walks the tree and one call reads every level back", {
  load_shim()
  made <- tool_tree()
  tree <- command_tree(made$node)
  texts <- declared_entries("", "-v|--verbose command rest:...")
  parse <- function(args) {
    arm_commands(tree, TRUE, TRUE)
    status <- shim("shim_parse", length(args), args, "", "-v|--verbose command rest:...", "")
    list(status = status, result = command_result(tree))
  }
  got <- parse(c("-v", "add", "-f", "x"))
  expect_identical(got$status, 0L)
  expect_identical(got$result$values,
                   list(verbose = TRUE, command = "add", name = "x", force = TRUE))
  # Both levels answer, each name from the level that declares it.
  expect_identical(list(parsed_get("name"), parsed_flag("-v", FALSE), parsed_count("--force")),
                   list("x", TRUE, 1L))
  # A mistake below the tool, told by the parser with the level it met it at.
  got <- parse(c("add", "x", "-v"))
  expect_identical(got$status, 2L)
  expect_identical(got$result[c("path", "error")], list(
    path = "add", error = "Error: unknown option '-v'\n'-v' belongs before the command"))
  expect_null(got$result$values)
  expect_identical(parse("--version")$result$topic, "version")
  # A parse of other texts is not the tool's.
  shim("shim_parse", 1L, "-v", "", "-v", "")
  expect_error(command_result(tree), "not one of this tool")
})
