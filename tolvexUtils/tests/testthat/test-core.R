# The parsing core's own tables of cases, built without R; needs the package
# sources beside the tests and a C++ compiler, so it runs from a source tree.
test_that("the parsing core passes its tables of cases", {
  skip_on_cran()
  script <- test_path("..", "core", "run.sh")
  skip_if_not(file.exists(test_path("..", "..", "src", "core", "parser.cpp")),
              "package sources are not beside the tests")
  skip_if_not(nzchar(Sys.which(Sys.getenv("CXX", "g++"))), "no C++ compiler")
  out <- suppressWarnings(system2("sh", script, stdout = TRUE, stderr = TRUE))
  expect_null(attr(out, "status"), label = paste(out, collapse = "\n"))
  expect_match(out[length(out)], "^[0-9]+ passed, 0 failed$")
})
