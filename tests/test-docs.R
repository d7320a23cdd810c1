# The help pages are generated from roxygen comments; these checks keep the
# committed pages in step with the sources and make sure the rendered text
# shows the command-line syntax as users must type it (Rd turns a bare "--"
# into a single dash or a typographic one).
root <- normalizePath(file.path(test_path(), ".."))
packages <- c("tolvexUtils", "tolvexArg")

generated_files <- function(pkg_dir) {
  files <- c(list.files(file.path(pkg_dir, "man"), full.names = TRUE),
             file.path(pkg_dir, "NAMESPACE"))
  stats::setNames(lapply(files, readLines), basename(files))
}

test_that("man/ and NAMESPACE are what roxygen writes from the sources", {
  skip_if_not_installed("roxygen2")
  for (pkg in packages) {
    scratch <- tempfile("docs-")
    copy <- file.path(scratch, pkg)
    dir.create(copy, recursive = TRUE)
    file.copy(file.path(root, pkg, c("DESCRIPTION", "NAMESPACE", "R", "man")),
              copy, recursive = TRUE)
    out <- system2(file.path(R.home("bin"), "Rscript"),
                   c(file.path(root, "tools", "document.R"), shQuote(copy)),
                   stdout = TRUE, stderr = TRUE)
    expect_null(attr(out, "status"), label = paste(out, collapse = "\n"))
    expect_identical(generated_files(copy), generated_files(file.path(root, pkg)),
                     label = paste(pkg, "man/ as regenerated (run `make document`)"))
    unlink(scratch, recursive = TRUE)
  }
})

rendered <- function(pkg, topic, html = FALSE) {
  rd <- file.path(root, pkg, "man", paste0(topic, ".Rd"))
  out <- tempfile()
  on.exit(unlink(out))
  if (html) tools::Rd2HTML(rd, out = out) else tools::Rd2txt(rd, out = out)
  paste(readLines(out, encoding = "UTF-8"), collapse = "\n")
}

# Each page with texts it must show verbatim.
pages <- list(
  list("tolvexArg", "tolvexArg-package",
       c("--verbose", "--help", "--out=x.csv", "--default-packages=base",
         "--pair:2", "--tag:*")),
  list("tolvexArg", "arg_try", c("--help", "--out|-o")),
  list("tolvexArg", "install_tools", c("--default-packages=base")),
  list("tolvexUtils", "tolvexUtils-package",
       c("--out|-o:1", "--word", "--name=value", "--help", "--tag:*"))
)

test_that("rendered help shows long options with both dashes", {
  for (page in pages) {
    for (html in c(FALSE, TRUE)) {
      text <- rendered(page[[1]], page[[2]], html)
      for (wanted in page[[3]])
        expect_true(grepl(wanted, text, fixed = TRUE),
                    label = sprintf("%s (%s) shows %s", page[[2]],
                                    if (html) "HTML" else "text", wanted))
      expect_false(grepl("\u2013|&ndash;", text),
                   label = paste(page[[2]], "has no typographic dash"))
    }
  }
})
