# Helpers shared by the benchmark sections. Everything the run produces
# besides RESULTS.md and the plot goes to bench/work/, which git ignores.

rscript <- file.path(R.home("bin"), "Rscript")
bench_dir <- normalizePath("bench")
work_dir <- file.path(bench_dir, "work")
script_dir <- file.path(bench_dir, "scripts")
child_dir <- file.path(bench_dir, "child")
dir.create(work_dir, showWarnings = FALSE, recursive = TRUE)

# BENCH_QUICK=1 runs fewer rounds of everything: the same rows, wider
# intervals, a few minutes in all.
quick <- !Sys.getenv("BENCH_QUICK") %in% c("", "0")
by_mode <- function(full, fast) if (quick) fast else full

say <- function(...) {
  cat(format(Sys.time(), "%H:%M:%S"), " ", ..., "\n", sep = "")
  flush(stdout())
}

# Runs an R child and returns its standard output lines; stops with the
# child's error stream when it fails, since a broken measurement must not
# turn into a number.
run_child <- function(args, env = character()) {
  err <- tempfile(tmpdir = work_dir)
  on.exit(unlink(err))
  out <- suppressWarnings(system2(rscript, args, stdout = TRUE, stderr = err, env = env))
  status <- attr(out, "status")
  if (!is.null(status) && status != 0)
    stop("child failed (", paste(args, collapse = " "), "):\n",
         paste(readLines(err), collapse = "\n"), call. = FALSE)
  out
}

# Reads "key value" lines printed by a child into a named numeric vector.
read_pairs <- function(lines) {
  lines <- grep("^[A-Za-z_.0-9]+ ", lines, value = TRUE)
  keys <- sub(" .*", "", lines)
  stats::setNames(as.numeric(sub("^[^ ]+ ", "", lines)), keys)
}

# ---- Formatting -------------------------------------------------------------

fmt_time <- function(seconds) {
  vapply(seconds, function(s) {
    if (is.na(s)) return("n/a")
    if (s >= 1) return(sprintf("%.2f s", s))
    if (s >= 1e-3) return(sprintf("%.1f ms", s * 1e3))
    if (s >= 1e-6) return(sprintf("%.2f us", s * 1e6))
    sprintf("%.0f ns", s * 1e9)
  }, character(1))
}

fmt_bytes <- function(bytes) {
  vapply(bytes, function(b) {
    if (is.na(b)) return("n/a")
    if (abs(b) >= 2^20) return(sprintf("%.2f MB", b / 2^20))
    if (abs(b) >= 2^10) return(sprintf("%.1f kB", b / 2^10))
    sprintf("%.0f B", b)
  }, character(1))
}

# Instruction counts, in millions or thousands.
fmt_count <- function(n) {
  vapply(n, function(x) {
    if (is.na(x)) return("n/a")
    if (abs(x) >= 1e6) return(sprintf("%.2f M", x / 1e6))
    if (abs(x) >= 1e3) return(sprintf("%.1f k", x / 1e3))
    sprintf("%.0f", x)
  }, character(1))
}

fmt_ratio <- function(x) ifelse(is.na(x), "n/a", sprintf("%.2fx", x))

md_table <- function(df) {
  df[] <- lapply(df, as.character)
  c(paste("|", paste(names(df), collapse = " | "), "|"),
    paste("|", paste(rep("---", ncol(df)), collapse = " | "), "|"),
    apply(df, 1, function(row) paste("|", paste(row, collapse = " | "), "|")))
}

verdict <- function(ok) if (isTRUE(ok)) "PASS" else "FAIL"
