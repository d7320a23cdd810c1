# A tool run with TOLVEXARG_DOC prints its documentation, and run by its
# completion script with TOLVEXARG_COMPLETE_ENTRY prints the words its
# function gives for the word typed; either way instead of its work.

tool <- c(
  "library(tolvexArg)",
  "opt <- arg_parse(",
  "  arg_option('-v|--verbose', 'say more'),",
  "  arg_option('-l|--level:1', 'confidence level', default = 0.95, range = c(0, 1)),",
  "  arg_option('-t|--table:1', complete = function(word) c(paste0(word, 'x'), 'plain', NA,",
  "                                                          'two\\nlines')),",
  "  arg_option('--broken:1', complete = function(word) stop('no words today')),",
  "  commands = list(show = list(description = 'show a table',",
  "    arg_operand('file', 'a CSV file', complete = '*.csv'),",
  "    arg_option('-c|--column:1', complete = function(word) toupper(word)))),",
  "  description = 'Work with tables.', version = '1.0')",
  "cat('worked\\n')")

test_that("TOLVEXARG_DOC prints each form of the documentation and ends the script", {
  man <- run_rscript(tool, env = "TOLVEXARG_DOC=man")
  expect_identical(man$status, 0L)
  expect_true(".SH SYNOPSIS" %in% man$out)
  expect_true(any(grepl("tool.R show FILE", gsub("\\\\", "", man$out), fixed = TRUE)))
  expect_false("worked" %in% man$out)
  md <- run_rscript(tool, env = "TOLVEXARG_DOC=md")
  expect_identical(md$out[[1]], "# tool.R")
  expect_true("### `show`" %in% md$out)
  rd <- run_rscript(tool, env = "TOLVEXARG_DOC=rd")
  file <- tempfile(fileext = ".Rd")
  on.exit(unlink(file))
  writeLines(rd$out, file)
  expect_length(tools::checkRd(tools::parse_Rd(file)), 0L)
  wrong <- run_rscript(tool, env = "TOLVEXARG_DOC=pdf")
  expect_identical(wrong$status, 1L)
  expect_match(paste(wrong$err, collapse = "\n"), "TOLVEXARG_DOC must be one of 'man', 'md', 'rd', not 'pdf'")
})

answers <- function(entry, word, command = "") {
  run_rscript(tool, env = c(paste0("TOLVEXARG_COMPLETE_ENTRY=", entry),
                            paste0("TOLVEXARG_COMPLETE_COMMAND=", command),
                            paste0("TOLVEXARG_COMPLETE_WORD=", shQuote(word))))
}

test_that("the tool answers its completion script with its function's words", {
  # Words without NA or line breaks, of the top level and of a command.
  got <- answers("-t", "ab")
  expect_identical(got[c("status", "out")], list(status = 0L, out = c("abx", "plain")))
  expect_identical(answers("-c", "mpg", "show")$out, "MPG")
  # The word is data: nothing in it is run.
  expect_identical(answers("-c", "$(echo hi)", "show")$out, "$(ECHO HI)")
  # A failing function, an entry without one, an unknown command: no words.
  for (got in list(answers("--broken", "x"), answers("--level", "x"),
                   answers("-c", "x", "nosuch"), answers("file", "x", "show"))) {
    expect_identical(got$status, 0L)
    expect_identical(got$out, character())
  }
})

test_that("complete takes patterns, keywords, words and functions, and refuses the rest", {
  expect_identical(arg_option("--x:1", complete = "*.csv")$complete, "*.csv")
  expect_true(is.function(arg_operand("f", complete = function(w) w)$complete))
  for (bad in list(1, NA_character_, character(), list("a"), factor("a")))
    expect_error(arg_option("--x:1", complete = bad), class = "tolvexArg_arg_error")
  # What no shell could take literally, or an entry without values.
  expect_error(arg_parse(arg_option("--x:1", complete = "*.c$(sv)"), args = character()),
               "file pattern of '--x'", class = "tolvexArg_declaration_error")
  expect_error(arg_parse(arg_option("-q", flag = TRUE, complete = "dir"), args = character()),
               "`complete` names '-q', which takes no value",
               class = "tolvexArg_declaration_error")
  # Parsing is not changed by it.
  opt <- arg_parse(arg_operand("f", complete = "*.csv"), arg_option("--x:1", complete = c("a", "b")),
                   args = c("--x", "z", "data.txt"))
  expect_identical(opt[c("f", "x")], list(f = "data.txt", x = "z"))
})
