# Runs R code as a script with Rscript, the way a user meets it: exit
# status, standard output and the error stream apart.
run_rscript <- function(script, args = character(), name = "tool.R", env = character()) {
  dir <- tempfile("script")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  path <- file.path(dir, name)
  if (length(script) == 1L && file.exists(script)) file.copy(script, path) else writeLines(script, path)
  out <- file.path(dir, "stdout")
  err <- file.path(dir, "stderr")
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  status <- system2(file.path(R.home("bin"), "Rscript"), c(shQuote(path), shQuote(args)),
                    stdout = out, stderr = err, env = c(libs, env))
  list(status = status, out = readLines(out), err = readLines(err))
}

# Runs R code in a session that counts as interactive, as at a console.
# Such a session echoes what it reads, so it reads one line that sources
# the script, and that echo is dropped.
run_interactive <- function(script) {
  path <- tempfile(fileext = ".R")
  console <- tempfile(fileext = ".R")
  on.exit(unlink(c(path, console)))
  writeLines(script, path)
  command <- sprintf("source('%s')", path)
  writeLines(command, console)
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  out <- suppressWarnings(system2(
    file.path(R.home("bin"), "R"),
    c("--interactive", "--no-readline", "--no-save", "--no-restore", "--no-echo"),
    stdin = console, stdout = TRUE, stderr = TRUE, env = libs
  ))
  out[out != command]
}
