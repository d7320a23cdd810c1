# A real tool's completion in the real shells: values that the tool itself
# answers for the word typed (handed over as data, never read by the
# shell), `Rscript tool.R` completed as the tool, and zsh's own file
# completion working inside the generated function.
root <- normalizePath(file.path(test_path(), ".."))
drivers <- file.path(root, "tolvexUtils", "tests", "testthat", "completion")
source(file.path(root, "tolvexUtils", "tests", "testthat", "helper-completion.R"), local = TRUE)

tool_lines <- c(
  "#!/usr/bin/env Rscript",
  "library(tolvexArg)",
  "opt <- arg_parse(",
  "  arg_option('-v|--verbose'),",
  "  commands = list(show = list(",
  "    arg_operand('table', complete = function(word) c('alpha', 'beta')),",
  "    arg_option('-c|--column:1', complete = function(word) {",
  "      cat(word, '\\n', sep = '', file = Sys.getenv('WORD_LOG'))",
  "      c('mpg', 'cyl')",
  "    }),",
  "    arg_option('--out:1'))))")

# A folder on PATH holding the tool, its completion scripts and a file or
# two to complete; R_LIBS and PATH set for the shells, restored after.
tool_fixture <- function(env = parent.frame()) {
  dir <- tempfile("tools")
  dir.create(file.path(dir, "sub"), recursive = TRUE)
  file.create(file.path(dir, "data.csv"))
  writeLines(tool_lines, file.path(dir, "tl.R"))
  Sys.chmod(file.path(dir, "tl.R"), "755")
  old <- Sys.getenv(c("PATH", "R_LIBS", "WORD_LOG"), unset = NA)
  Sys.setenv(PATH = paste(dir, old[["PATH"]], sep = .Platform$path.sep),
             R_LIBS = paste(.libPaths(), collapse = .Platform$path.sep),
             WORD_LOG = file.path(dir, "word.log"))
  withr_defer <- function() {
    for (name in names(old))
      if (is.na(old[[name]])) Sys.unsetenv(name) else do.call(Sys.setenv, as.list(old[name]))
    unlink(dir, recursive = TRUE)
  }
  do.call(on.exit, list(quote(withr_defer()), add = TRUE), envir = env)
  assign("withr_defer", withr_defer, envir = env)
  dir
}

script_for <- function(shell, dir) {
  out <- system2(file.path(R.home("bin"), "Rscript"), file.path(dir, "tl.R"), stdout = TRUE,
                 env = paste0("TOLVEXARG_COMPLETE=", shell))
  paste0(paste(out, collapse = "\n"), "\n")
}

cases <- list(
  list("tl.R show ", c("alpha", "beta")),
  list("tl.R show alpha -c ", c("cyl", "mpg")),
  list("tl.R show alpha -c m", "mpg"),
  list("Rscript tl.R ", c("help", "show")),
  list("Rscript --vanilla tl.R show -c ", c("cyl", "mpg")),
  list("Rscript ./tl.R show ", c("alpha", "beta")),
  list("Rscript tl", "tl.R"),
  # A tool that cannot run answers nothing, whatever it printed.
  list("Rscript sub/tl.R show ", character())
)

for (shell in c("bash", "zsh", "fish")) {
  test_that(paste(shell, "asks the tool for its words and completes Rscript tool.R as the tool"), {
    skip_on_cran()
    dir <- tool_fixture()
    got <- offered(shell, script_for(shell, dir), vapply(cases, `[[`, "", 1), dir, drivers)
    for (i in seq_along(cases))
      expect_identical(got[[i]], sort(cases[[i]][[2]]), label = paste0("'", cases[[i]][[1]], "'"))
    # The last word the tool was asked about, exactly as typed.
    expect_identical(readLines(file.path(dir, "word.log"), warn = FALSE), "")
  })
}

test_that("the word typed reaches the tool as data", {
  skip_on_cran()
  dir <- tool_fixture()
  typed <- "$(touch${IFS}pwned)`touch${IFS}pwned2`'\"*"
  got <- offered("bash", script_for("bash", dir), paste("tl.R show alpha -c", typed), dir, drivers)
  expect_identical(got[[1]], character())
  expect_identical(readLines(file.path(dir, "word.log"), warn = FALSE), typed)
  expect_length(list.files(dir, "pwned"), 0)
})

# What zsh shows in a terminal after a Tab: the generated function must
# leave the completion system's options to its helpers, or _files prints
# "(eval):1: no matches found: *:globbed-files".
zsh_screen <- function(setup, line, dir) {
  zsh <- shell_or_skip("zsh")
  tmux <- shell_or_skip("tmux")
  server <- c("-L", paste0("tolvex-zsh-", Sys.getpid()))
  run <- function(...) suppressWarnings(system2(tmux, c(server, ...), stdout = TRUE, stderr = TRUE))
  on.exit(run("kill-server"))
  run("new-session", "-d", "-x", "120", "-y", "20", "-c", shQuote(dir), shQuote(paste(zsh, "-f")))
  send <- function(keys, key) run("send-keys", "-t", "0", "-l", "--", shQuote(keys), shQuote(";"),
                                  "send-keys", "-t", "0", key)
  send(paste("PS1='%% '; unsetopt beep;", setup, "; print READY"), "Enter")
  screen <- ""
  for (attempt in 1:300) {
    screen <- paste(run("capture-pane", "-p", "-t", "0"), collapse = "\n")
    if (grepl("\nREADY", screen)) break
    Sys.sleep(0.1)
  }
  send(line, "Tab")
  for (attempt in 1:300) {
    Sys.sleep(0.1)
    screen <- paste(run("capture-pane", "-p", "-t", "0"), collapse = "\n")
    if (grepl("data.csv", screen, fixed = TRUE)) break
  }
  Sys.sleep(0.5)
  paste(run("capture-pane", "-p", "-t", "0"), collapse = "\n")
}

test_that("zsh completes files with no error line, sourced or installed in fpath", {
  skip_on_cran()
  dir <- tool_fixture()
  writeLines(script_for("zsh", dir), file.path(dir, "tl.zsh"), sep = "")
  dir.create(file.path(dir, "fpath"))
  file.copy(file.path(dir, "tl.zsh"), file.path(dir, "fpath", "_tl.R"))
  setups <- c(sourced = "autoload -Uz compinit; compinit -u -D; source tl.zsh",
              fpath = "fpath=($PWD/fpath $fpath); autoload -Uz compinit; compinit -u -D")
  for (how in names(setups)) {
    screen <- zsh_screen(setups[[how]], "tl.R show alpha --out ", dir)
    expect_false(grepl("no matches found", screen, fixed = TRUE), label = paste(how, screen))
    expect_true(grepl("data.csv", screen, fixed = TRUE), label = paste(how, screen))
  }
})
