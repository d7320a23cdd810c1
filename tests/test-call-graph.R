# tolvexArg's R files call each other one way, from the entry points down
# to the conditions and the parse's record, so that each layer can be read,
# changed and tested with only the layers below it in mind.
# tools/r-call-graph.R lists which file calls which and names any cycle.
root <- normalizePath(file.path(test_path(), ".."))

call_graph <- function(dir) {
  out <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"),
    c(shQuote(file.path(root, "tools", "r-call-graph.R")), shQuote(dir)),
    stdout = TRUE, stderr = TRUE))
  status <- attr(out, "status")
  list(status = if (is.null(status)) 0L else status, lines = as.character(out))
}

test_that("tolvexArg's R files call each other in no cycle", {
  graph <- call_graph(file.path(root, "tolvexArg", "R"))
  cycles <- grep("^cycle: ", graph$lines, value = TRUE)
  expect(graph$status == 0L && !length(cycles),
         paste(c("tools/r-call-graph.R finds files that call each other:",
                 if (length(cycles)) cycles else graph$lines), collapse = "\n"))
  # The files were read: the entry points call the layers below them.
  expect_true("entries.R -> parse.R" %in% graph$lines, label = paste(graph$lines, collapse = "\n"))
  expect_identical(tail(graph$lines, 1L), "no cycle")
})

test_that("the call graph sees calls and changes to another file's state, not local names", {
  cases <- list(
    list(name = "calls both ways",
         files = list(a.R = "f <- function() g()", b.R = "g <- function() f()"),
         cycle = "cycle: a.R -> b.R -> a.R"),
    list(name = "an environment of one file changed by the other",
         files = list(a.R = c("state <- new.env()", "f <- function() g()"),
                      b.R = "g <- function() state$seen <- TRUE"),
         cycle = "cycle: a.R -> b.R -> a.R"),
    list(name = "a longer way round",
         files = list(a.R = "f <- function() g()", b.R = "g <- function() h()",
                      c.R = "h <- function(x = f()) x"),
         cycle = "cycle: a.R -> b.R -> c.R -> a.R"),
    # Arguments and local functions that share a name with another file's
    # definitions are the function's own.
    list(name = "one way",
         files = list(a.R = c("state <- new.env()", "f <- function() g(state)"),
                      b.R = c("g <- function(state) { state$seen <- TRUE; f <- function() 1; f() }",
                              "x <- 1")),
         cycle = NULL)
  )
  for (case in cases) {
    dir <- tempfile("graph-")
    dir.create(dir)
    for (file in names(case$files)) writeLines(case$files[[file]], file.path(dir, file))
    graph <- call_graph(dir)
    unlink(dir, recursive = TRUE)
    label <- paste(c(case$name, graph$lines), collapse = "\n")
    if (is.null(case$cycle)) {
      expect_identical(graph$status, 0L, label = label)
      expect_identical(graph$lines, c("a.R -> b.R", "no cycle"), label = label)
    } else {
      expect_identical(graph$status, 1L, label = label)
      expect_true(case$cycle %in% graph$lines, label = label)
    }
  }
})
