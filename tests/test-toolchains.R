# Both packages built with toolchains other than g++ with GNU ld, and their
# test files run against each build (tools/toolchain.sh). What breaks a
# build elsewhere first is a linker option only GNU ld knows: macOS's
# linker refuses them, so a stand-in refuses them here.
root <- normalizePath(file.path(test_path(), ".."))

# Each toolchain with the test files it runs: all of them, except where the
# linker takes no export list at all. That build exports more names, as it
# may; parses through the C API and through the module show that it works.
toolchains <- c("macos-ld" = "", "clang-lld" = "", "bare-ld" = "capi|parser-rules")

# clang and lld from the distribution when they are missing; FALSE when
# that is impossible.
have_clang_lld <- function() {
  present <- function() all(nzchar(Sys.which(c("clang++", "ld.lld"))))
  if (!present())
    suppressWarnings(system2("bash", c(file.path(root, "tools", "install-system.sh"),
                                       "clang++=clang", "ld.lld=lld"),
                             stdout = TRUE, stderr = TRUE))
  present()
}

# Builds with every toolchain at once, on the first call; returns, for each,
# its exit status, its output (ending with the totals line), its install
# logs and its library.
builds <- local({
  done <- NULL
  function() {
    if (!is.null(done)) return(done)
    work <- tempfile("toolchains")
    dir.create(work)
    names <- names(toolchains)
    if (!have_clang_lld()) names <- setdiff(names, "clang-lld")
    procs <- lapply(stats::setNames(names, names), function(name) {
      processx::process$new(
        "bash", c(file.path(root, "tools", "toolchain.sh"), name, file.path(work, name),
                  toolchains[[name]]),
        wd = root, stdout = file.path(work, paste0(name, ".log")), stderr = "2>&1",
        cleanup_tree = TRUE)
    })
    done <<- lapply(stats::setNames(names, names), function(name) {
      procs[[name]]$wait()
      dir <- file.path(work, name)
      install_log <- function(pkg) {
        file <- file.path(dir, paste0("install-", pkg, ".log"))
        if (file.exists(file)) readLines(file) else character()
      }
      list(status = procs[[name]]$get_exit_status(),
           output = readLines(file.path(work, paste0(name, ".log"))),
           install = list(tolvexUtils = install_log("tolvexUtils"),
                          tolvexArg = install_log("tolvexArg")),
           lib = file.path(dir, "lib"))
    })
    done
  }
})

build_of <- function(name) {
  skip_on_cran()
  skip_on_os(c("windows", "mac"))
  skip_if_not_installed("processx")
  got <- builds()[[name]]
  if (is.null(got)) skip(paste("no toolchain for", name, "on this machine"))
  got
}

shared_library <- function(lib, pkg) file.path(lib, pkg, "libs", paste0(pkg, ".so"))

dynamic_section <- function(so) system2("readelf", c("-d", shQuote(so)), stdout = TRUE)

# Names that a library exports, the compiler's own (two underscores) left out.
exported <- function(so) {
  out <- system2("nm", c("-D", "--defined-only", shQuote(so)), stdout = TRUE)
  names <- vapply(strsplit(trimws(out), "\\s+"), function(f) f[[length(f)]], "")
  names[!startsWith(names, "__")]
}

# The checks every build passes: it succeeded, configure answered as given
# (flags named in the order it asks), and every test file it ran passed.
expect_build <- function(got, answers) {
  expect_identical(got$status, 0L, label = paste(tail(got$output, 60), collapse = "\n"))
  for (pkg in names(answers)) {
    asked <- grep("^checking whether the linker takes ", got$install[[pkg]], value = TRUE)
    expect_identical(asked, sprintf("checking whether the linker takes %s... %s",
                                    names(answers[[pkg]]), answers[[pkg]]),
                     label = paste(pkg, "configure"))
  }
  totals <- regmatches(tail(got$output, 1), regexec("^([0-9]+) passed, ([0-9]+) failed$",
                                                    tail(got$output, 1)))[[1]]
  expect_length(totals, 3L)
  expect_gt(as.integer(totals[[2]]), 0L)
  expect_identical(totals[[3]], "0", label = paste(tail(got$output, 60), collapse = "\n"))
}

link_line <- function(log, pkg) grep(paste0("-o ", pkg, ".so "), log, value = TRUE, fixed = TRUE)

test_that("a linker without GNU ld's options, as macOS's, builds packages that pass their tests", {
  got <- build_of("macos-ld")
  expect_build(got, list(
    tolvexUtils = c("-Wl,--version-script=probe.map" = "no",
                    "-Wl,-exported_symbols_list,probe.exp" = "yes"),
    tolvexArg = c("-Wl,-Bsymbolic" = "no")))
  # The exported symbols list went to the linker: the library's tests then
  # found only R_init_tolvexUtils exported.
  expect_match(link_line(got$install$tolvexUtils, "tolvexUtils"),
               "-Wl,-exported_symbols_list,../tools/exports.exp", fixed = TRUE)
  expect_false(any(grepl("Bsymbolic", link_line(got$install$tolvexArg, "tolvexArg"))))
  expect_false(any(grepl("SYMBOLIC", dynamic_section(shared_library(got$lib, "tolvexArg")))))
})

test_that("clang++ with lld builds packages that pass their tests", {
  got <- build_of("clang-lld")
  expect_build(got, list(
    tolvexUtils = c("-Wl,--version-script=probe.map" = "yes"),
    tolvexArg = c("-Wl,-Bsymbolic" = "yes")))
  # Both libraries were compiled by clang and linked by lld, not by the
  # toolchain R was built with.
  for (pkg in c("tolvexUtils", "tolvexArg")) {
    comment <- system2("readelf", c("-p", ".comment", shQuote(shared_library(got$lib, pkg))),
                       stdout = TRUE)
    expect_true(any(grepl("clang version", comment)), label = paste(pkg, "compiled by clang"))
    expect_true(any(grepl("Linker: .*LLD", comment)), label = paste(pkg, "linked by lld"))
  }
  expect_true(any(grepl("SYMBOLIC", dynamic_section(shared_library(got$lib, "tolvexArg")))))
})

test_that("a linker that takes no export list still builds packages that work", {
  got <- build_of("bare-ld")
  expect_build(got, list(
    tolvexUtils = c("-Wl,--version-script=probe.map" = "no",
                    "-Wl,-exported_symbols_list,probe.exp" = "no"),
    tolvexArg = c("-Wl,-Bsymbolic" = "no")))
  expect_match(link_line(got$install$tolvexUtils, "tolvexUtils"), "refusing-ld", fixed = TRUE)
  # Built without any export list indeed: more than the init routine shows.
  expect_gt(length(exported(shared_library(got$lib, "tolvexUtils"))), 1L)
})

test_that("the default build binds tolvexArg's references to its own definitions", {
  # Every linker on Linux takes -Bsymbolic; without it here, configure's
  # probe went wrong, and the module's test of its binding would only skip.
  skip_on_os(c("windows", "mac", "solaris"))
  so <- system.file("libs", "tolvexArg.so", package = "tolvexArg")
  expect_true(nzchar(so))
  expect_true(any(grepl("SYMBOLIC", dynamic_section(so))))
})
