# The parser in tolvexUtils/src/core reads texts and command lines and knows
# no declarations: the model, its checks, help pages and completion build
# on the parser, never the other way round, so that either can be changed
# and tested without the other in mind.
core <- normalizePath(file.path(test_path(), "..", "tolvexUtils", "src", "core"))

# Every core file that `file` includes, directly or through others.
reached <- function(file) {
  seen <- character()
  todo <- file
  while (length(todo)) {
    lines <- readLines(file.path(core, todo[[1L]]), warn = FALSE)
    todo <- todo[-1L]
    included <- sub('^\\s*#\\s*include\\s*"([^"]+)".*$', "\\1",
                    grep('^\\s*#\\s*include\\s*"', lines, value = TRUE))
    new <- setdiff(included[file.exists(file.path(core, included))], seen)
    seen <- c(seen, new)
    todo <- c(todo, new)
  }
  seen
}

test_that("the parser's files reach no declarations header, through any include", {
  parser <- c("spec", "tokenizer", "parser", "result_store", "name_index", "suggest",
              "usage_line", "command_tree")
  declarations <- paste0(c("model", "values", "checks", "deprecation", "help_page",
                           "completion", "completion_bash", "completion_zsh", "completion_fish",
                           "completion_tables", "entry_form", "doc_page", "text_width"), ".h")
  for (file in c(paste0(parser, ".h"), paste0(parser, ".cpp"))) {
    expect_true(file.exists(file.path(core, file)), label = file)
    expect_identical(intersect(reached(file), declarations), character(0), label = file)
  }
  # The walk follows includes: the model's own header reaches the parser's.
  expect_true("spec.h" %in% reached("model.h"))
})
