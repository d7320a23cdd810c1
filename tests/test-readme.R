# The README's scripts, copied into files and run with the command lines
# printed beside them, as a newcomer would: they must run clean.
root <- normalizePath(file.path(test_path(), ".."))
readme <- readLines(file.path(root, "README.md"), encoding = "UTF-8")

# The first R block after a heading.
code_after <- function(heading) {
  from <- match(heading, readme)
  start <- from + match("```r", readme[-seq_len(from)])
  end <- start + match("```", readme[-seq_len(start)])
  readme[(start + 1):(end - 1)]
}

# The words of the first "Run it as `COMMAND`" command after a heading.
command_after <- function(heading, program) {
  text <- paste(readme[-seq_len(match(heading, readme))], collapse = " ")
  pattern <- sprintf("`(%s [^`]*)`", program)
  strsplit(regmatches(text, regexpr(pattern, text, perl = TRUE)), " ")[[1]]
}

run_in <- function(dir, words) {
  words <- sub("^`|`$", "", words)
  err <- tempfile()
  out <- in_dir(dir, system2(file.path(R.home("bin"), words[[1]]), words[-1],
                                stdout = TRUE, stderr = err))
  list(status = attr(out, "status") %||% 0L, out = out, err = readLines(err))
}

in_dir <- function(dir, code) {
  old <- setwd(dir)
  on.exit(setwd(old))
  code
}

`%||%` <- function(x, y) if (is.null(x)) y else x

test_that("the README's script runs clean with the command line shown", {
  dir <- tempfile("readme-")
  dir.create(dir)
  writeLines(code_after("## A script"), file.path(dir, "tool.R"))
  words <- command_after("## A script", "Rscript tool.R")
  expect_true(length(words) > 2)
  result <- run_in(dir, words)
  expect_identical(result$status, 0L)
  expect_identical(result$err, character(), label = "the error stream")
  expect_true(any(grepl("data.csv", result$out, fixed = TRUE)))
})

test_that("the README's fast-start script runs under --default-packages=base", {
  dir <- tempfile("readme-")
  dir.create(dir)
  writeLines(code_after("## A fast start"), file.path(dir, "tool.R"))
  writeLines(c("x", "1", "5", "3"), file.path(dir, "data.csv"))
  words <- command_after("## A fast start", "Rscript --default-packages=base tool.R")
  result <- run_in(dir, words)
  expect_identical(result$status, 0L)
  expect_identical(result$err, character(), label = "the error stream")
  expect_identical(result$out, "[1] 3")
})

test_that("the README's tool with commands runs clean with the command line shown", {
  dir <- tempfile("readme-")
  dir.create(dir)
  writeLines(code_after("## Commands and shell completion"), file.path(dir, "tool.R"))
  words <- command_after("## Commands and shell completion", "Rscript tool.R")
  result <- run_in(dir, words)
  expect_identical(result$status, 0L)
  expect_identical(result$err, character(), label = "the error stream")
  expect_true("command: summary " %in% result$out)
  expect_true(any(grepl("data.csv", result$out, fixed = TRUE)))
  expect_true(any(grepl("\"exact\"", result$out, fixed = TRUE)))
})

test_that("the README's script runs the same under littler's r", {
  r <- Sys.which("r")
  skip_if(!nzchar(r), "littler's r is not installed")
  skip_if(!any(grepl("littler", suppressWarnings(system2(r, "--version", stdout = TRUE)))),
          "the r found is not littler")
  dir <- tempfile("readme-")
  dir.create(dir)
  writeLines(code_after("## A script"), file.path(dir, "tool.R"))
  words <- command_after("## A script", "Rscript tool.R")
  run_r <- function(args) {
    args <- sub("^`|`$", "", args)
    err <- tempfile()
    out <- in_dir(dir, suppressWarnings(system2(r, args, stdout = TRUE, stderr = err)))
    list(status = attr(out, "status") %||% 0L, out = as.vector(out), err = readLines(err))
  }
  rscript <- function(args) suppressWarnings(run_in(dir, c("Rscript", args)))
  under_r <- run_r(words[-1])
  expect_identical(under_r$status, 0L)
  expect_identical(under_r$err, character(), label = "the error stream")
  # r prints no top-level values, Rscript does: the tool's own line is the same.
  summarising <- grep("^summarising", rscript(words[-1])$out, value = TRUE)
  expect_length(summarising, 1L)
  expect_identical(grep("^summarising", under_r$out, value = TRUE), summarising)
  for (args in list(c("tool.R", "--help"), c("tool.R", "-c", "mpg", "--level", "1.5", "data.csv"),
                    c("tool.R", "--version"))) {
    label <- paste(args, collapse = " ")
    expect_identical(run_r(args)[c("status", "err")], rscript(args)[c("status", "err")],
                     label = label)
    expect_identical(run_r(args)$out, as.vector(rscript(args)$out), label = label)
  }
})

# Every command line the README shows, each with the script of its
# section (the opening one with the first script): a newcomer copies both.
readme_commands <- function() {
  heading <- "## A script"
  in_block <- FALSE
  found <- list()
  for (line in readme) {
    if (startsWith(line, "```")) {
      opening <- !in_block
      in_block <- opening
      block_sh <- opening && line == "```sh"
      next
    }
    if (!in_block && grepl("^##+ ", line)) heading <- line
    spans <- if (in_block) {
      if (block_sh && grepl("^(Rscript|\\./)[^#]*tool\\.R ", line)) line
    } else {
      spans <- regmatches(line, gregexpr("`[^`]*`", line))[[1]]
      # A key written in angle brackets (`<Tab>`) is typed, not run.
      spans <- spans[!grepl("<[A-Za-z]+>", spans)]
      gsub("`", "", spans[grepl("^`(Rscript|\\./)[^`]*tool\\.R ", spans)])
    }
    for (command in spans) found[[length(found) + 1L]] <- list(heading = heading,
                                                              words = strsplit(command, " ")[[1]])
  }
  found
}

test_that("every command line of the README runs clean with its section's script", {
  commands <- readme_commands()
  # The opening line, the script's, the two-text form's, the fast start's
  # two and the tool with commands'.
  expect_gte(length(commands), 6L)
  expect_identical(commands[[1]]$words,
                   c("Rscript", "tool.R", "-v", "--out", "x.csv", "data.csv"))
  for (command in commands) {
    label <- paste(c(command$heading, ":", command$words), collapse = " ")
    dir <- tempfile("readme-")
    dir.create(dir)
    script <- file.path(dir, "tool.R")
    writeLines(code_after(command$heading), script)
    Sys.chmod(script, "0755")
    writeLines(c("x", "1", "5", "3"), file.path(dir, "data.csv"))
    words <- command$words
    if (startsWith(words[[1]], "./")) {
      err <- tempfile()
      out <- in_dir(dir, system2(file.path(dir, "tool.R"), words[-1], stdout = TRUE,
                                 stderr = err))
      result <- list(status = attr(out, "status") %||% 0L, err = readLines(err))
    } else {
      result <- run_in(dir, words)
    }
    expect_identical(result$status, 0L, label = label)
    expect_identical(result$err, character(), label = label)
  }
})
