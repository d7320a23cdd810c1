# The fuzzer's kept regression inputs and its seeds, replayed through the
# fuzz target with the sanitizers on, by an ordinary compiler: no fuzzing
# engine needed. A broken invariant or a sanitizer report fails the run.
root <- normalizePath(file.path(test_path(), ".."))

test_that("every kept fuzz input passes the fuzz target's checks", {
  cxx <- Sys.getenv("CXX", "g++")
  skip_if_not(nzchar(Sys.which(cxx)), "no C++ compiler")
  src <- file.path(root, "tolvexUtils", "src")
  core <- system2("bash", c(file.path(root, "tools", "core-sources.sh"), src),
                  stdout = TRUE)
  binary <- tempfile("replay-")
  on.exit(unlink(binary))
  flags <- c("-std=c++17", "-g", "-O1", "-fsanitize=address,undefined",
             "-fno-sanitize-recover=all", "-fno-omit-frame-pointer")
  out <- system2(cxx, c(flags, paste0("-I", file.path(src, "core")), "-o", binary,
                        file.path(root, "fuzz", c("parser_fuzz.cpp", "replay.cpp")), core),
                 stdout = TRUE, stderr = TRUE)
  expect_null(attr(out, "status"), label = paste(out, collapse = "\n"))

  inputs <- list.files(file.path(root, "fuzz", c("regressions", "corpus")),
                       full.names = TRUE)
  expect_gt(length(inputs), 0)
  # The sanitizers' runtime must not inherit a preload meant for R.
  out <- system2(binary, shQuote(inputs), stdout = TRUE, stderr = TRUE,
                 env = c("LD_PRELOAD=", "ASAN_OPTIONS=detect_leaks=1"))
  expect_null(attr(out, "status"), label = paste(out, collapse = "\n"))
  expect_match(out[length(out)], sprintf("^replayed %d inputs$", length(inputs)))
})
