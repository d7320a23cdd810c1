# Writes each package's man/ and NAMESPACE from its roxygen comments.
# The R code is read from the sources, not loaded from a build, so that
# the pages can be made before anything compiles.
# Usage: Rscript tools/document.R pkgdir...
for (pkg in commandArgs(trailingOnly = TRUE))
  roxygen2::roxygenise(pkg, load_code = roxygen2::load_source)
