# completion_script()'s declarations that cannot become a script, and the
# forms its arguments take. What the scripts offer is tested in the shells.

test_that("declarations that cannot become a completion script are errors", {
  cases <- list(
    list(list(shell = "tcsh"), "unknown shell 'tcsh': use bash, zsh or fish"),
    list(list(shell = c("bash", "zsh")), "`shell` must be one of"),
    list(list(prog = ""), "the program name is empty"),
    list(list(prog = "tool\n.R"), "the program name 'tool\n.R' contains a control character"),
    list(list(optional = "--"), "invalid argument specification: --"),
    list(list(optional = "-v", choices = list("--nope" = "a")),
         "choices given for '--nope', which is not declared"),
    list(list(optional = "-v", choices = list("-v" = "a")),
         "choices given for '-v', which takes no value"),
    list(list(optional = "-m|--method:1", choices = list("--method" = "a", "-m" = "b")),
         "choices given twice for '-m'"),
    list(list(optional = "-m:1", choices = list("-m" = c("a", "b\tc"))),
         "a choice 'b\tc' contains a control character"),
    list(list(optional = "-m:1", choices = list("-m" = c("a", NA))), "without NA"),
    list(list(optional = "-m:1", choices = list("a")), "named by options or operands"),
    list(list(commands = c(a = "x", a = "y")), "the command 'a' is declared twice"),
    list(list(commands = c("-x" = "y")), "the command name '-x' looks like an option"),
    list(list(commands = c("x")), "named by the command words"),
    list(list(commands = list(a = list(requird = "x"))), "command 'a' has unknown field 'requird'"),
    list(list(commands = list(a = list(optional = "-v", choices = list("-v" = "a")))),
         "choices given for '-v', which takes no value")
  )
  for (case in cases) {
    args <- utils::modifyList(list(shell = "bash", prog = "tool.R"), case[[1]])
    expect_error(do.call(completion_script, args), case[[2]], fixed = TRUE,
                 label = deparse(case[[1]]))
  }
})

test_that("commands may be given by their descriptions alone", {
  for (shell in c("bash", "zsh", "fish"))
    expect_identical(
      completion_script(shell, "t", commands = c(a = "first", b = "second")),
      completion_script(shell, "t", commands = list(a = list(description = "first"), b = "second")))
})

test_that("each shell gets a script for itself, ending in a line feed", {
  registrations <- c(bash = "\ncomplete -o nospace -F _tolvex_tool_R_[0-9a-f]{8} -- 'tool.R'\n$",
                     zsh = "^#compdef tool.R\n.*compdef _tolvex_tool_R_[0-9a-f]{8} 'tool.R'\n",
                     fish = "\ncomplete -c 'tool.R' -f -a '\\(_tolvex_tool_R_[0-9a-f]{8}\\)'\n$")
  for (shell in names(registrations))
    expect_match(completion_script(shell, "tool.R", optional = "-v"), registrations[[shell]])
  # zsh reads the names of a #compdef line as patterns: only plain ones go there.
  expect_false(startsWith(completion_script("zsh", "my tool*.R"), "#compdef"))
})

test_that("a choice that spells a placeholder of the template comes out as written", {
  for (shell in c("bash", "zsh", "fish")) {
    script <- completion_script(shell, "tool.R", "", "-m:1",
                                choices = list("-m" = c("@FN@", "@DATA@")))
    expect_true(grepl("@FN@", script, fixed = TRUE) && grepl("@DATA@", script, fixed = TRUE),
                label = shell)
  }
})
