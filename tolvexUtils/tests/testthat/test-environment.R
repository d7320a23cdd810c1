# ask_environment() stands in for Sys.getenv() on every start of a script:
# it must see exactly the variables R sees, set and unset from R as well.

test_that("a variable counts as set whatever its value, the empty one too", {
  names <- c("TOLVEXUTILS_TEST_A", "TOLVEXUTILS_TEST_B")
  old <- Sys.getenv(names, unset = NA, names = TRUE)
  on.exit({
    Sys.unsetenv(names)
    for (n in names[!is.na(old)]) do.call(Sys.setenv, as.list(old[n]))
  })
  Sys.unsetenv(names)
  cases <- list(
    # what is set first, the names asked, the answer
    list(character(), names, FALSE),
    list(c(TOLVEXUTILS_TEST_A = "1"), names, TRUE),
    list(c(TOLVEXUTILS_TEST_B = ""), names, TRUE),
    list(c(TOLVEXUTILS_TEST_B = ""), names[1], FALSE),
    list(c(TOLVEXUTILS_TEST_A = "x"), c(NA, names[1]), TRUE),
    list(character(), character(), FALSE),
    list(character(), NA_character_, FALSE)
  )
  for (case in cases) {
    Sys.unsetenv(names)
    if (length(case[[1]])) do.call(Sys.setenv, as.list(case[[1]]))
    label <- paste(names(case[[1]]), "set, asking", paste(case[[2]], collapse = " "))
    expect_identical(ask_environment(case[[2]]), case[[3]], label = label)
    # As R itself sees them.
    seen <- !is.na(Sys.getenv(case[[2]], unset = NA))
    expect_identical(ask_environment(case[[2]]), any(seen & !is.na(case[[2]])), label = label)
  }
})

test_that("names it cannot look up as they are are declined with NULL", {
  for (names in list(NULL, 1, list("HOME"), factor("HOME"), "\u00e9t\u00e9", c("HOME", "\u00e9")))
    expect_null(ask_environment(names), label = deparse(names))
})
