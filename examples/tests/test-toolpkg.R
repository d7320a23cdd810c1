# The example package with two tools, as its user meets it: installed into
# a library, its tools put on the PATH by install_tools(), and run by name
# through their launchers.
source_pkg <- normalizePath(file.path("..", "toolpkg"))
sample <- normalizePath(file.path("..", "mtcars.csv"))

lib <- tempfile("lib")
bin <- tempfile("bin")
dir.create(lib)

install_package <- function() {
  out <- suppressWarnings(system2(file.path(R.home("bin"), "R"),
                                  c("CMD", "INSTALL", "-l", shQuote(lib), shQuote(source_pkg)),
                                  stdout = TRUE, stderr = TRUE))
  status <- attr(out, "status")
  if (!is.null(status)) stop("R CMD INSTALL failed:\n", paste(out, collapse = "\n"))
}

# A launcher found on the PATH, as a shell finds a command.
command <- function(name, ...) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  path <- paste(bin, Sys.getenv("PATH"), sep = .Platform$path.sep)
  status <- withr_path(path, system2(name, shQuote(c(...)), stdout = out, stderr = err,
                                     env = "COLUMNS=80"))
  list(status = status, out = readLines(out), err = readLines(err))
}

# What a call says in its messages, one line each.
said_by <- function(code) {
  said <- character()
  withCallingHandlers(code, message = function(m) {
    said <<- c(said, strsplit(conditionMessage(m), "\n")[[1]])
    invokeRestart("muffleMessage")
  })
  said
}

withr_path <- function(path, code) {
  old <- Sys.getenv("PATH")
  Sys.setenv(PATH = path)
  on.exit(Sys.setenv(PATH = old))
  code
}

test_that("the package's two tools run by name through their launchers", {
  install_package()
  said <- said_by(written <- tolvexArg::install_tools("toolpkg", dir = bin, lib.loc = lib))
  expect_length(written, 2L)
  expect_match(said[[1]], "wrote 2 launchers for package 'toolpkg' into ")
  expect_true(any(grepl("csvsum +runs .*csvsum.R with Rscript --default-packages=base$", said)))

  cases <- list(
    # command and arguments, status, standard output (its first lines), error stream
    list(c("csvsum", "-c", "mpg", "-c", "hp", sample), 0L, c("mpg 642.9 ", "hp 4694 "),
         character()),
    list(c("csvhead", "-n", "2", sample), 0L,
         c("         model mpg cyl  hp    wt  qsec",
           "     Mazda RX4  21   6 110 2.620 16.46",
           " Mazda RX4 Wag  21   6 110 2.875 17.02"), character()),
    list(c("csvsum", "--version"), 0L, "csvsum 0.1.0", character()),
    list(c("csvhead", "--help"), 0L, "Usage: csvhead FILE [-n|--lines LINES]", character()),
    list(c("csvsum", "-c", "model", sample), 2L, character(),
         c("Error: no numeric column 'model'", "Usage: csvsum FILE [-c|--column NAME] [-d|--digits N]",
           "Try 'csvsum --help' for more information.")),
    list(c("csvhead", "--lines", "x", sample), 2L, character(),
         c("Error: option '--lines' expects an integer, not 'x'",
           "Usage: csvhead FILE [-n|--lines LINES]", "Try 'csvhead --help' for more information."))
  )
  for (case in cases) {
    run <- do.call(command, as.list(case[[1]]))
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, case[[2]], label = label)
    expect_identical(head(run$out, length(case[[3]])), case[[3]], label = label)
    expect_identical(run$err, case[[4]], label = label)
  }

  said <- said_by(removed <- tolvexArg::uninstall_tools("toolpkg", dir = bin))
  expect_setequal(removed, written)
  expect_identical(list.files(bin), character())
})
