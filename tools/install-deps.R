# Installs the R packages a target needs when they are missing: Debian's
# prebuilt r-cran-* packages when running as root on Debian, CRAN otherwise.
# Usage: Rscript tools/install-deps.R pkg...
wanted <- commandArgs(trailingOnly = TRUE)
missing <- wanted[!vapply(wanted, requireNamespace, logical(1), quietly = TRUE)]
if (!length(missing)) quit(save = "no")

is_root <- identical(Sys.info()[["effective_user"]], "root")
if (is_root && nzchar(Sys.which("apt-get"))) {
  debs <- paste0("r-cran-", tolower(missing))
  # Waits for another installation that holds the package lock.
  lock <- c("-o", "DPkg::Lock::Timeout=300")
  system2("apt-get", c(lock, "update", "-qq"), stdout = FALSE)
  system2("apt-get", c(lock, "install", "-y", "-qq", "--no-install-recommends", debs),
          env = "DEBIAN_FRONTEND=noninteractive", stdout = FALSE)
  missing <- missing[!vapply(missing, requireNamespace, logical(1), quietly = TRUE)]
}
if (length(missing)) {
  lib <- Sys.getenv("R_LIBS_USER")
  dir.create(lib, recursive = TRUE, showWarnings = FALSE)
  install.packages(missing, lib = lib, repos = "https://cloud.r-project.org")
}
still <- wanted[!vapply(wanted, requireNamespace, logical(1), quietly = TRUE)]
if (length(still)) {
  message("could not install: ", paste(still, collapse = ", "))
  quit(save = "no", status = 1)
}
