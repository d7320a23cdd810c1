# Launchers for a package's tools: what is taken for a tool, what a launcher
# says and runs, what is never overwritten, and what is removed.

# An installed package as R CMD INSTALL leaves it, as far as
# install_tools() reads it: its DESCRIPTION and its exec/ folder. The
# library's path holds a space, a quote and a dollar sign, which the
# launcher must pass on as they are.
fake_library <- function(files) {
  lib <- file.path(tempfile("lib"), "it's a $lib")
  exec <- file.path(lib, "fakepkg", "exec")
  dir.create(exec, recursive = TRUE)
  writeLines(c("Package: fakepkg", "Version: 1.0", "Imports: tolvexArg"),
             file.path(lib, "fakepkg", "DESCRIPTION"))
  for (name in names(files)) writeLines(files[[name]], file.path(exec, name))
  dir.create(file.path(exec, "folder.R"))
  lib
}

probe <- c(
  "library(tolvexArg)",
  "if (identical(arg_args()[1], '--help')) arg_init(optional = '-x')",
  "cat(sprintf('[%s]', arg_args()), sep = '\\n')",
  "cat('stats attached:', 'package:stats' %in% search(), '\\n')")

tools <- list(
  "alpha.R" = c("#!/usr/bin/env -S Rscript --default-packages=base", probe),
  "beta.r" = probe,
  "gamma" = c("#!/usr/bin/env Rscript", probe),
  "run.sh" = c("#!/bin/sh", "echo not R"),
  "bad name.R" = probe)

install_quietly <- function(...) {
  said <- NULL
  paths <- withCallingHandlers(install_tools(...), message = function(m) {
    said <<- c(said, conditionMessage(m))
    invokeRestart("muffleMessage")
  })
  list(paths = paths, said = paste(said, collapse = ""))
}

launch <- function(path, args = character()) {
  out <- suppressWarnings(system2(path, shQuote(args), stdout = TRUE, stderr = TRUE,
                                  env = paste0("R_LIBS=", paste(.libPaths(), collapse = ":"))))
  list(status = attr(out, "status") %||% 0L, out = out)
}

`%||%` <- function(x, y) if (is.null(x)) y else x

launcher_names <- function(commands) {
  if (.Platform$OS.type == "windows") paste0(commands, ".bat") else commands
}

test_that("each R script in exec/ gets a launcher that runs it with every argument as given", {
  skip_on_os("windows")
  lib <- fake_library(tools)
  bin <- tempfile("bin")
  done <- install_quietly("fakepkg", dir = bin, lib.loc = lib)
  bin <- normalizePath(bin)
  expect_identical(done$paths, file.path(bin, c("alpha", "beta", "gamma")))
  expect_true(all(file.access(done$paths, 1L) == 0L))
  expect_match(done$said, sprintf("wrote 3 launchers for package 'fakepkg' into %s", bin),
               fixed = TRUE)
  expect_match(done$said, "skipped bad name.R: a command's name must be", fixed = TRUE)
  expect_match(done$said, "skipped run.sh: not an R script", fixed = TRUE)
  expect_match(done$said, "alpha  runs .*alpha.R with Rscript --default-packages=base\n")
  expect_match(done$said, "is not on your PATH")

  args <- c("a b", "it's", "$HOME", "*", "-x", "")
  cases <- list(
    # launcher, whether stats is attached
    list("alpha", FALSE), list("beta", TRUE), list("gamma", TRUE))
  for (case in cases) {
    run <- launch(file.path(bin, case[[1]]), args)
    expect_identical(run$status, 0L, label = case[[1]])
    expect_identical(run$out, c(sprintf("[%s]", args), paste("stats attached:", case[[2]], "")),
                     label = case[[1]])
  }
  # The tool is named by its command.
  help <- launch(file.path(bin, "alpha"), "--help")
  expect_identical(help, list(status = 0L, out = "Usage: alpha [-x]"))
  expect_identical(readLines(file.path(bin, "alpha"))[1:2],
                   c("#!/bin/sh", "# tolvexArg launcher: package=fakepkg tool=alpha.R"))
})

test_that("a file in the way is never overwritten, and nothing is written then", {
  lib <- fake_library(tools["alpha.R"])
  lib2 <- fake_library(tools["beta.r"])
  bin <- tempfile("bin")
  dir.create(bin)
  other <- c("#!/bin/sh", "# tolvexArg launcher: package=otherpkg tool=alpha.R", "echo other")
  cases <- list(
    # what is in the way, the complaint
    list(function(path) writeLines("my own script", path), "exists and was not written by"),
    list(function(path) writeLines(other, path),
         "is the launcher of package 'otherpkg': remove it with uninstall_tools(\"otherpkg\")"),
    list(function(path) dir.create(path), "exists and was not written by")
  )
  if (.Platform$OS.type != "windows")
    cases <- c(cases, list(list(function(path) file.symlink(file.path(lib2, "x"), path),
                                "exists and was not written by")))
  for (case in cases) {
    target <- file.path(bin, if (.Platform$OS.type == "windows") "alpha.bat" else "alpha")
    unlink(target, recursive = TRUE)
    case[[1]](target)
    before <- if (file.exists(target) && !dir.exists(target)) readLines(target)
    expect_error(install_quietly("fakepkg", dir = bin, lib.loc = lib), case[[2]], fixed = TRUE,
                 class = "tolvexArg_install_error")
    if (!dir.exists(target) && !is.null(before))
      expect_identical(readLines(target), before)
    expect_identical(list.files(bin, all.files = TRUE, no.. = TRUE), basename(target))
  }
})

test_that("installing again replaces the package's launchers and removes the stale ones", {
  lib <- fake_library(tools[c("alpha.R", "beta.r")])
  bin <- tempfile("bin")
  first <- install_quietly("fakepkg", dir = bin, lib.loc = lib)
  unlink(file.path(lib, "fakepkg", "exec", "beta.r"))
  writeLines(c("#!/usr/bin/env Rscript", probe), file.path(lib, "fakepkg", "exec", "delta.R"))
  writeLines("someone else's", file.path(bin, "mine"))
  again <- install_quietly("fakepkg", dir = bin, lib.loc = lib)
  expect_identical(basename(again$paths), launcher_names(c("alpha", "delta")))
  expect_match(again$said, "removed .*beta.*: its tool is gone")
  expect_setequal(list.files(bin), c(launcher_names(c("alpha", "delta")), "mine"))
})

test_that("uninstall_tools() removes the package's launchers and nothing else", {
  lib <- fake_library(tools[c("alpha.R", "gamma")])
  bin <- tempfile("bin")
  install_quietly("fakepkg", dir = bin, lib.loc = lib)
  writeLines("someone else's", file.path(bin, "mine"))
  writeLines(c("#!/bin/sh", "# tolvexArg launcher: package=otherpkg tool=x.R"),
             file.path(bin, "x"))
  said <- capture.output(type = "message", removed <- uninstall_tools("fakepkg", dir = bin))
  expect_identical(basename(removed), launcher_names(c("alpha", "gamma")))
  expect_identical(said[[1]], sprintf("removed 2 launchers of package 'fakepkg' from %s:", bin))
  expect_setequal(list.files(bin), c("mine", "x"))
  said <- capture.output(type = "message", removed <- uninstall_tools("fakepkg", dir = bin))
  expect_identical(removed, character())
  expect_match(said, "no launchers of package 'fakepkg'")
})

test_that("a package that is not there, or no package name, is refused", {
  bin <- tempfile("bin")
  cases <- list(
    list(quote(install_tools("notapkg", dir = bin, lib.loc = tempdir())),
         "package 'notapkg' is not installed"),
    list(quote(install_tools("../x", dir = bin)), "'../x' is not a package name"),
    list(quote(uninstall_tools("a b", dir = bin)), "'a b' is not a package name"))
  for (case in cases)
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "tolvexArg_install_error")
  expect_false(dir.exists(bin))
})

test_that("a folder on the PATH gets no advice, and a batch launcher escapes what cmd reads", {
  lib <- fake_library(tools["alpha.R"])
  bin <- tempfile("bin")
  dir.create(bin)
  path <- Sys.getenv("PATH")
  on.exit(Sys.setenv(PATH = path))
  Sys.setenv(PATH = paste(normalizePath(bin), path, sep = .Platform$path.sep))
  expect_false(grepl("PATH", install_quietly("fakepkg", dir = bin, lib.loc = lib)$said))

  bat <- tolvexArg:::launcher_text("bat", "fakepkg", "alpha", "alpha.R",
                                   "C:/R lib/100%/fakepkg/exec/alpha.R",
                                   "--default-packages=base", character())
  expect_identical(bat[1:2], c("@echo off", "rem tolvexArg launcher: package=fakepkg tool=alpha.R"))
  expect_match(bat[[length(bat)]],
               "Rscript.exe\" --default-packages=base \"C:.R lib.100%%.fakepkg.exec.alpha.R\" %\\*$")
  written <- file.path(bin, "beta.bat")
  writeLines(bat, written)
  expect_identical(tolvexArg:::launcher_owner(written), "fakepkg")
})
