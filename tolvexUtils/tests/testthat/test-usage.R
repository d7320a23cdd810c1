# The usage line's pieces, one per entry, and the terminal's width as the
# page layout asks for it.

test_that("usage_line() shows one piece per entry, with the placeholders named", {
  cases <- list(
    # required, optional, metavar, pieces
    list("input --out|-o:1", "-v|--verbose -n:+ rest:*", character(),
         c("INPUT", "--out|-o VALUE", "[-v|--verbose]", "[-n VALUE...]", "[REST...]")),
    list("src:+ dest", "--[no-]grid --color:? -o:1", c(src = "SOURCE", "-o" = "FILE"),
         c("SOURCE...", "DEST", "[--[no-]grid]", "[--color[=VALUE]]", "[-o FILE]")),
    list("", "-n:5 pair:2", c(pair = "P"), c("[-n VALUE1 ... VALUE5]", "[P P]")),
    list("", "", character(), character())
  )
  for (case in cases) {
    label <- paste(case[[1]], "/", case[[2]])
    expect_identical(usage_line(case[[1]], case[[2]], "p", case[[3]]),
                     paste(c("Usage: p", case[[4]]), collapse = " "), label = label)
  }
  expect_identical(usage_line("", "-v:x"), NA_character_)
  expect_error(usage_line("", "-v", metavar = c("-x" = "X")), "`metavar` names '-x'")
  expect_error(usage_line("", "-v", metavar = "X"), "`metavar` must be a named character vector")
})

test_that("terminal_width() asks the terminal, and is NA without one", {
  script <- "cat(tolvexUtils::terminal_width(), '\\n')"
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  rscript <- file.path(R.home("bin"), "Rscript")
  piped <- system2(rscript, c("-e", shQuote(script)), stdout = TRUE, env = libs)
  expect_identical(trimws(piped), "NA")
  skip_on_os("windows")
  skip_if(!nzchar(Sys.which("script")) || !nzchar(Sys.which("stty")), "no script(1) or stty")
  # script(1) gives the command a terminal of its own, sized here.
  command <- sprintf("stty cols 57 rows 20; %s %s -e %s", libs, shQuote(rscript),
                     shQuote(script))
  out <- suppressWarnings(system2("script", c("-qec", shQuote(command), "/dev/null"),
                                  stdout = TRUE, stderr = TRUE))
  skip_if(!any(grepl("^[0-9NA ]+\r?$", out)), "script(1) did not run the command")
  expect_identical(trimws(grep("^[0-9NA ]+\r?$", out, value = TRUE)[[1]]), "57")
})
