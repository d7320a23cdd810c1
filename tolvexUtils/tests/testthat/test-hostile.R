# Hostile input for the package's own R functions: each argument of the
# wrong kind is refused with an error naming it, and odd but valid texts
# (huge, non-ASCII, NA-free but malformed, the largest arity) give their
# documented results. They keep no parse state, so the rows run here.

not_one_string <- list(
  "NULL" = NULL, "a double" = 1, "TRUE" = TRUE, "a logical NA" = NA, "a raw" = as.raw(1),
  "a list" = list("x"), "a factor" = factor("x"), "a function" = identity,
  "NA_character_" = NA_character_, "character(0)" = character(0), "two strings" = c("a", "b")
)
functions <- list(
  usage_line = list(required = "in", optional = "-v", prog = "tool"),
  declared_entries = list(required = "in", optional = "-v")
)

test_that("arguments of the wrong kind are refused by name", {
  for (fn in names(functions)) {
    valid <- functions[[fn]]
    for (arg in names(valid)) {
      for (what in names(not_one_string)) {
        args <- valid
        args[arg] <- list(not_one_string[[what]])
        error <- tryCatch({ do.call(fn, args); NA_character_ }, error = conditionMessage)
        expect_match(error, sprintf("`%s`", arg), fixed = TRUE,
                     label = sprintf("%s() with %s = %s", fn, arg, what))
      }
    }
  }
})

test_that("odd but valid texts give their documented results", {
  big <- strrep("x", 2^20)
  cases <- list(
    list("a 1 MB operand name", quote(usage_line(big, "", "p")),
         paste0("Usage: p ", toupper(big))),
    list("a 1 MB program name", quote(usage_line("", "-v", big)), paste0("Usage: ", big, " [-v]")),
    list("a 1 MB malformed entry", quote(usage_line("", paste0(big, ":q"), "p")), NA_character_),
    list("the largest arity is not spelt out",
         quote(usage_line("pair:4 one:3", "-n:2147483647", "p")),
         "Usage: p PAIR1 ... PAIR4 ONE ONE ONE [-n VALUE1 ... VALUE2147483647]"),
    list("the largest arity reads back whole", quote(declared_entries("", "-n:2147483647")$least),
         .Machine$integer.max),
    list("UTF-8 names keep their bytes; only ASCII letters change case",
         quote(charToRaw(usage_line("\u00e9t\u00e9", "", "p"))),
         charToRaw(enc2utf8("Usage: p \u00e9T\u00e9"))),
    list("10^5 entries", quote(length(declared_entries(paste0("--o", 1:1e5, collapse = " "), "")$names)),
         100000L)
  )
  for (case in cases) expect_identical(eval(case[[2]]), case[[3]], label = case[[1]])
  # R cuts error messages short; the start names the entry.
  expect_error(declared_entries("", paste0(big, ":q")),
               paste0("invalid argument specification: ", strrep("x", 500)), fixed = TRUE)
})
