# A tool's documentation in each format, from a model whose texts hold what
# each format reads as markup: they must come out as written.

hostile <- c(
  ".starts like a request", "'starts like a control line",
  "a \\backslash, 100% sure, {braces} and `ticks`", "#ifdef at the start",
  "*stars* _under_ [link](x) <tag> & | ~")

doc_model <- function() {
  top <- declare_model(
    "", "-v|--verbose -l|--level:1 --token:1", prog = "tool.R", version = "1.0",
    description = paste0(hostile[[1]], "\n\nSecond paragraph: ", hostile[[3]]),
    help = c("--verbose" = hostile[[2]], "--level" = "confidence level",
             "--token" = hostile[[5]]),
    defaults = list("--level" = 0.95), range = list("--level" = c(0, 1)),
    env = c("--token" = "TOOL_TOKEN"), epilog = hostile[[4]])
  head <- declare_model("file", "-n|--lines:1 -m|--mode:1 --out:1",
                        help = c(file = hostile[[3]], "--lines" = "how many"),
                        defaults = list("--lines" = 10L),
                        choices = list("--mode" = c("fast", "exact")))
  list(top = top, commands = list(head = list(description = "show the first rows", model = head),
                                  list = "list the tables"))
}

document <- function(format) {
  m <- doc_model()
  model_documentation(format, m$top, m$commands)
}

# The page as a reader sees it: each run of white space one space.
flat <- function(lines) gsub("[[:space:]]+", " ", paste(lines, collapse = " "))

test_that("the Markdown page is the expected one", {
  expect_identical(strsplit(document("md"), "\n")[[1]],
                   readLines(test_path("doc", "tool.md"), encoding = "UTF-8"))
})

test_that("the manual page renders without warnings and shows every text as written", {
  skip_on_cran()
  groff <- shell_or_skip("groff", "groff-base")
  page <- tempfile(fileext = ".1")
  on.exit(unlink(page))
  writeLines(document("man"), page, sep = "")
  # groff and man are not ours: under a sanitized build of the packages they
  # run without the preloaded runtime, whose reports would be about them.
  plain <- "LD_PRELOAD="
  # -ww: every warning groff has; -z: no output, only the checks.
  warnings <- suppressWarnings(system2(groff, c("-man", "-Tutf8", "-ww", "-z", page),
                                       stdout = TRUE, stderr = TRUE, env = plain))
  expect_identical(warnings, character())
  text <- suppressWarnings(system2(groff, c("-man", "-Tascii", "-P-cbou", page),
                                   stdout = TRUE, stderr = TRUE, env = plain))
  shown <- flat(text)
  for (line in hostile) expect_true(grepl(line, shown, fixed = TRUE), label = line)
  for (part in c("NAME tool.R - .starts like a request", "SYNOPSIS tool.R [-v|--verbose]",
                 "Default: 0.95. Between 0 and 1.", "Environment variable: TOOL_TOKEN.",
                 "tool.R head FILE", "One of: fast, exact.", "-V, --version",
                 "list the tables", "NOTES #ifdef"))
    expect_true(grepl(part, shown, fixed = TRUE), label = part)
  man <- Sys.which("man")
  if (nzchar(man)) {
    out <- suppressWarnings(system2(man, c("-l", page), stdout = TRUE, stderr = TRUE,
                                    env = c(plain, "MANPAGER=cat", "PAGER=cat", "MANWIDTH=80")))
    expect_null(attr(out, "status"))
    expect_true(grepl(hostile[[1]], flat(out), fixed = TRUE))
  }
})

test_that("the Rd file passes checkRd and shows every text as written", {
  file <- tempfile(fileext = ".Rd")
  on.exit(unlink(file))
  writeLines(document("rd"), file, sep = "")
  rd <- tools::parse_Rd(file)
  expect_length(tools::checkRd(rd), 0L)
  out <- tempfile()
  on.exit(unlink(out), add = TRUE)
  tools::Rd2txt(rd, out = out, options = list(underline_titles = FALSE))
  shown <- flat(readLines(out))
  for (line in hostile) expect_true(grepl(line, shown, fixed = TRUE), label = line)
  for (part in c("tool.R [-v|--verbose]", "Default: 0.95. Between 0 and 1.",
                 "tool.R head FILE", "One of: fast, exact."))
    expect_true(grepl(part, shown, fixed = TRUE), label = part)
})

test_that("a tool without description or commands still gets whole documents", {
  model <- declare_model("src", "-q", prog = "plain.R")
  rd <- tempfile(fileext = ".Rd")
  on.exit(unlink(rd))
  writeLines(model_documentation("rd", model), rd, sep = "")
  expect_length(tools::checkRd(tools::parse_Rd(rd)), 0L)
  expect_match(model_documentation("man", model), "\n\\.SH SYNOPSIS\n\\.nf\n\\\\&plain\\.R SRC \\[\\\\-q\\]\n")
  expect_match(model_documentation("md", model), "^# plain\\.R\n")
})

test_that("a wrong format or model is refused with a clear error", {
  model <- declare_model("", "-q")
  expect_error(model_documentation("pdf", model), "\"man\", \"md\" or \"rd\"")
  expect_error(model_documentation(NA_character_, model), "\"man\", \"md\" or \"rd\"")
  expect_error(model_documentation("md", "not a model"), "not a declaration model")
  expect_error(model_documentation("md", model, list(a = list(model = 1))), "model")
})
