# R errors unwind with longjmp, straight past native code. Reading an
# element of an ALTREP vector can raise one: the vector makes its strings on
# demand, and that allocates.

test_that("a parse refused while reading its arguments keeps no memory and the previous parse", {
  skip_on_cran()
  skip_if_not(file.exists("/proc/self/status"), "no /proc/self/status to read memory from")
  skip_if_not_installed("callr")
  got <- callr::r(function() {
    suppressPackageStartupMessages(library(tolvexArg))
    parse <- asNamespace("tolvexArg")$C_rarg_parse
    # The table of copies is allocated whole and never written: it shows in
    # the data segment's size, not in resident memory.
    data_size <- function() {
      line <- grep("^VmData:", readLines("/proc/self/status"), value = TRUE)
      as.numeric(gsub("[^0-9]", "", line)) / 1024
    }
    stopifnot(.Call(parse, 2L, c("-v", "kept"), "", "-v rest:*", "") == 0L)
    numbers <- as.character(seq_len(2e7))  # 160 MB of pointers once made
    # R may not grow its vector heap far enough to make the strings.
    mem.maxVSize(100)
    before <- data_size()
    errors <- vapply(1:5, function(i) {
      tryCatch({ .Call(parse, length(numbers), numbers, "", "rest:*", ""); NA_character_ },
               error = conditionMessage)
    }, "")
    list(errors = errors, growth = data_size() - before,
         kept = .Call(asNamespace("tolvexArg")$C_rarg_getPos, "rest", 1L))
  }, libpath = .libPaths())
  expect_match(got$errors, "vector memory exhausted", fixed = TRUE)
  # Each refused call would lose a table of 2e7 pointers, 160 MB.
  expect_lt(got$growth, 300, label = "data segment growth in MB over 5 refused calls")
  expect_identical(got$kept, "kept")
})
