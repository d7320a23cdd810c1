# model_completion_script()'s declarations that cannot become a script, and
# the forms its arguments take. What the scripts offer is tested in the
# shells.

test_that("commands may be given by their descriptions alone", {
  top <- declare_model(optional = "-v")
  for (shell in c("bash", "zsh", "fish"))
    expect_identical(
      model_completion_script(shell, "t", top, commands = c(a = "first", b = "second")),
      model_completion_script(shell, "t", top,
                              commands = list(a = list(description = "first"), b = "second")))
})

test_that("each shell gets a script for itself, ending in a line feed", {
  # Each also completes `Rscript tool.R`, through one dispatcher.
  registrations <- c(bash = "\ncomplete -o nospace -F _tolvex_tool_R_[0-9a-f]{8} -- 'tool.R'\ncomplete -o nospace -F _tolvex_rscript Rscript\n$",
                     zsh = "^#compdef tool.R Rscript\n.*compdef _tolvex_tool_R_[0-9a-f]{8} 'tool.R'\n  compdef _tolvex_rscript Rscript\n",
                     fish = "\ncomplete -c 'tool.R' -f -a '\\(_tolvex_tool_R_[0-9a-f]{8}\\)'\n.*complete -c Rscript -f -a '\\(_tolvex_rscript\\)'\n$")
  top <- declare_model(optional = "-v")
  for (shell in names(registrations))
    expect_match(model_completion_script(shell, "tool.R", top), registrations[[shell]])
  # zsh reads the names of a #compdef line as patterns: only plain ones go there.
  expect_false(startsWith(model_completion_script("zsh", "my tool*.R", top), "#compdef"))
})

test_that("a choice that spells a placeholder of the template comes out as written", {
  for (shell in c("bash", "zsh", "fish")) {
    script <- model_completion_script(shell, "tool.R", declare_model(
      "", "-m:1", choices = list("-m" = c("@FN@", "@DATA@"))))
    expect_true(grepl("@FN@", script, fixed = TRUE) && grepl("@DATA@", script, fixed = TRUE),
                label = shell)
  }
})

# A model's script is that of the plain declarations it amounts to: the
# choices as the model resolved and checked them, keyed by the entry's
# first name, and the options the parser answers for a version, which the
# shells are tested with.
test_that("the script of a model is that of the plain declarations it amounts to", {
  cases <- list(
    "choices keyed by an alias" = list(
      model = list(optional = "-m|--method:1", choices = list("--method" = c("fast", "exact"))),
      plain = list(optional = "-m|--method:1", choices = list("-m" = c("fast", "exact")))),
    "choices keyed by a --no- name beside a pair" = list(
      model = list(optional = "--[no-]color --no-limit|-l:1",
                   choices = list("--no-limit" = c(5L, 10L)), defaults = list("-l" = 5L)),
      plain = list(optional = "--[no-]color --no-limit|-l:1",
                   choices = list("-l" = c("5", "10")))),
    "choices of operands" = list(
      model = list(required = "src:? dest", choices = list(dest = "d1", src = c("s1", "s2"))),
      plain = list(required = "src:? dest", choices = list(src = c("s1", "s2"), dest = "d1"))),
    "a declared -1" = list(
      model = list(required = "n", optional = "-1 -k:1", choices = list("-k" = c(-2, 3)),
                   range = list("-k" = c(-5, 5))),
      plain = list(required = "n", optional = "-1 -k:1", choices = list("-k" = c("-2", "3")))),
    "a version" = list(
      model = list(optional = "-v", version = "1.0", description = "a tool"),
      plain = list(optional = "-v -V|--version")),
    "a version beside a declared -V" = list(
      model = list(optional = "-V:1", version = "1.0"),
      plain = list(optional = "-V:1 --version")),
    "a version beside a declared --version" = list(
      model = list(optional = "--version", version = "1.0"),
      plain = list(optional = "--version"))
  )
  for (shell in c("bash", "zsh", "fish")) {
    for (what in names(cases)) {
      case <- cases[[what]]
      expect_identical(model_completion_script(shell, "tool.R", do.call(declare_model, case$model)),
                       do.call(script_of, c(list(shell, "tool.R"), case$plain)),
                       label = paste(shell, what))
    }
    run <- declare_model(optional = "-m|--method:1", choices = list("-m" = c("fast", "exact")))
    expect_identical(
      model_completion_script(shell, "tool.R", declare_model(optional = "-v", version = "2"),
                              commands = list(run = list(description = "run it", model = run),
                                              list = "list them",
                                              show = list(model = declare_model("what")))),
      script_of(shell, "tool.R", optional = "-v -V|--version", commands = list(
        run = list(description = "run it", optional = "-m|--method:1",
                   choices = list("-m" = c("fast", "exact"))),
        list = "list them", show = list(required = "what"))),
      label = paste(shell, "commands with their own models"))
  }
})

test_that("models that cannot become a completion script are errors", {
  top <- declare_model(optional = "-v")
  cases <- list(
    list(list(shell = "tcsh"), "unknown shell 'tcsh': use bash, zsh or fish"),
    list(list(shell = c("bash", "zsh")), "`shell` must be one of"),
    list(list(prog = NA_character_), "`prog` must be a single non-NA string"),
    list(list(prog = ""), "the program name is empty"),
    list(list(prog = "tool\r.R"), "the program name 'tool\r.R' contains a control character"),
    list(list(model = "-v"), "`model` is not a declaration model of this session"),
    list(list(model = NULL), "`model` is not a declaration model of this session"),
    list(list(model = declare_model(optional = "-v --")), "invalid argument specification: --"),
    list(list(model = declare_model(optional = "-m:1", choices = list("-m" = "a\nb"))),
         "a choice 'a\nb' contains a control character"),
    list(list(commands = list(a = top, a = top)), "the command 'a' is declared twice"),
    list(list(commands = list("-x" = top)), "the command name '-x' looks like an option"),
    list(list(commands = list(top)), "named by the command words"),
    list(list(commands = list(a = 1)), "command 'a' must be a description, a model or a list"),
    list(list(commands = list(a = list(model = top, choices = "x"))),
         "command 'a' has unknown field 'choices'"),
    list(list(commands = list(a = list(model = "x"))),
         "the model of command 'a' must be what declare_model() returned"),
    list(list(commands = list(a = list(description = NA_character_))),
         "the description of command 'a' must be a single string")
  )
  for (case in cases) {
    args <- utils::modifyList(list(shell = "bash", prog = "tool.R", model = top), case[[1]])
    if ("model" %in% names(case[[1]])) args["model"] <- list(case[[1]]$model)
    expect_error(do.call(model_completion_script, args), case[[2]], fixed = TRUE,
                 label = deparse(case[[1]]))
  }
  # A pointer that did not survive its session, as after saving and loading.
  stale <- unserialize(serialize(top, NULL))
  expect_error(model_completion_script("bash", "t", stale), "not a declaration model")
  expect_error(model_completion_script("bash", "t", top, list(a = list(model = stale))),
               "the model of a command is not a declaration model")
})
