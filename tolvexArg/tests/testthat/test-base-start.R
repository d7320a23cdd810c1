# A script started with `Rscript --default-packages=base` has nothing but
# base attached. It must still work, and it must not pull in any namespace
# besides tolvexArg and tolvexUtils: loading utils, methods or stats is what
# makes the other parsers' scripts start slowly.

plain_call <- c(
  "arg_init(required = 'input --out|-o:1', optional = '-v',",
  "         usage = 'Usage: tool [-v] --out FILE INPUT')")

base_start <- function(args, env = character(), call = plain_call) {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(c(
    "before <- loadedNamespaces()",
    "library(tolvexArg)",
    call,
    "cat('out=', arg_get('--out'), ' input=', arg_get('input'),",
    "    ' verbose=', arg_present('-v'), '\\n', sep = '')",
    "cat('before:', before, '\\n')",
    "cat('after:', loadedNamespaces(), '\\n')"
  ), script)
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  out <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"),
    c("--default-packages=base", shQuote(script), args),
    stdout = TRUE, stderr = TRUE, env = c(libs, env)
  ))
  status <- attr(out, "status")
  list(status = if (is.null(status)) 0L else status, out = out)
}

namespaces <- function(run, which) {
  line <- grep(paste0("^", which, ":"), run$out, value = TRUE)
  strsplit(trimws(sub("^[a-z]+:", "", line)), " +")[[1]]
}

ours <- c("base", "tolvexUtils", "tolvexArg")

test_that("a base-only script parses and loads only base and our two namespaces", {
  # With the byte-code compiler's JIT off, R itself loads nothing but base,
  # so every other namespace would be ours to answer for.
  run <- base_start(c("-v", "--out", "x.csv", "in.csv"), env = "R_ENABLE_JIT=0")
  expect_equal(run$status, 0L)
  expect_true("out=x.csv input=in.csv verbose=TRUE" %in% run$out)
  expect_setequal(namespaces(run, "after"), ours)

  # With the JIT on, as by default, R loads the compiler namespace while it
  # starts, before the script's first line; loading tolvexArg may add only
  # itself and tolvexUtils to what was there.
  run <- base_start(c("--out", "x.csv", "in.csv"))
  expect_equal(run$status, 0L)
  expect_true("out=x.csv input=in.csv verbose=FALSE" %in% run$out)
  added <- setdiff(namespaces(run, "after"), namespaces(run, "before"))
  expect_setequal(added, c("tolvexUtils", "tolvexArg"))
})

test_that("help and command-line errors end a base-only script properly", {
  help <- base_start("--help")
  expect_equal(help$status, 0L)
  expect_true("Usage: tool [-v] --out FILE INPUT" %in% help$out)
  expect_false(any(grepl("^(out=|after:)", help$out)))

  wrong <- base_start(c("--bogus", "--out", "x.csv", "in.csv"))
  expect_equal(wrong$status, 2L)
  expect_true("Error: unknown option '--bogus'" %in% wrong$out)
  expect_true("Usage: tool [-v] --out FILE INPUT" %in% wrong$out)
  expect_false(any(grepl("^(out=|after:)", wrong$out)))
})

test_that("declarations, the generated page and parse-time checks load nothing more", {
  declared <- c(
    # Scripts that quit (help, mistakes) report their namespaces on the way out.
    "reg.finalizer(globalenv(), function(e) cat('atexit:', loadedNamespaces(), '\\n'), onexit = TRUE)",
    "arg_init(required = 'input --out|-o:1', optional = '-v --digits:1 --method:1 --json --csv',",
    "  help = c(input = 'the input', '--digits' = 'digits'), defaults = list('--digits' = 4L),",
    "  choices = list('--method' = c('fast', 'exact')), exclusive = list(c('--json', '--csv')),",
    "  description = 'A tool.', version = '1.0')")
  for (args in list(c("--out", "x.csv", "--digits", "3", "in.csv"), "--help",
                    c("--json", "--csv", "--out", "x", "in.csv"), "--colum")) {
    run <- base_start(args, env = "R_ENABLE_JIT=0", call = declared)
    label <- paste(args, collapse = " ")
    expect_setequal(namespaces(run, "atexit"), ours)
    expect_false(any(grepl("could not find|Execution halted", run$out)), label = label)
  }
})

test_that("a base-only tool with commands, and its completion, load nothing more", {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(c(
    # Also when the completion script ends the session.
    ".Last <- function() cat('after:', loadedNamespaces(), '\\n')",
    "library(tolvexArg)",
    "cmd <- arg_command(c(run = 'run it'), optional = '-v', help = c('-v' = 'say more'))",
    "arg_init(required = 'file')",
    "cat('cmd=', cmd, ' file=', arg_get('file'), ' v=', arg_flag('-v'), '\\n', sep = '')"
  ), script)
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  run <- function(env) suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"), c("--default-packages=base", shQuote(script),
                                           "-v", "run", "f.csv"),
    stdout = TRUE, stderr = TRUE, env = c(libs, "R_ENABLE_JIT=0", env)))
  out <- run(character())
  expect_identical(out[[1]], "cmd=run file=f.csv v=TRUE")
  expect_setequal(namespaces(list(out = out), "after"), ours)
  completed <- run("TOLVEXARG_COMPLETE=bash")
  expect_match(completed[[1]], "^# bash completion for ")
  expect_null(attr(completed, "status"))
  expect_setequal(namespaces(list(out = completed), "after"), ours)
})
