# A package's tools, the R scripts it keeps in exec/, put on the PATH as
# commands: a launcher per tool that runs it with this R's Rscript.

#' Put a package's tools on the PATH
#'
#' A package can ship command-line tools as R scripts in its `exec/`
#' folder (or in `inst/exec/`, which installs to the same place), each
#' declaring its command line with \pkg{tolvexArg}. `install_tools()`
#' writes a launcher for each into a folder on the `PATH`, so that the tool
#' runs as a command of its own: `csvsum data.csv` for `exec/csvsum.R`.
#' `uninstall_tools()` removes the launchers it wrote for a package.
#'
#' A tool is a file in the installed package's `exec/` folder whose name
#' ends in `.R` (or `.r`) or whose first line starts R (`#!` with `Rscript`
#' or \code{r}); its command is its name without `.R`, which must be made of
#' letters, digits, `.`, `_`, `+` and `-`. Other files are left alone.
#'
#' On Unix the launcher is a shell script (`csvsum`), on Windows a batch
#' file (`csvsum.bat`). It runs the tool with the `Rscript` of the R that
#' wrote it, by the tool's full path in the installed package, and passes
#' on every argument as it is. A tool whose first line asks for
#' `--default-packages=...` (such as
#' `#!/usr/bin/env -S Rscript --default-packages=base`) is run with that
#' option, which spares it R's start-up of packages it does not use. When
#' the package, or a package it depends on, lives in a library that R does
#' not search by default (one in `R_LIBS`, or given as `lib.loc`), the
#' launcher puts that library first in `R_LIBS`, so that the tool finds
#' what it found when it was installed.
#'
#' The launcher tells the tool the name of its command, so that its usage
#' line, help page and completion script name `csvsum`, not `csvsum.R`.
#'
#' Each launcher's second line marks it as written by `install_tools()`
#' for its package. A file of the same name that does not carry that mark
#' (or carries it for another package) is never overwritten: the call
#' stops before writing anything and names it. Installing again replaces
#' the package's own launchers, and removes those of tools the package no
#' longer has. `uninstall_tools()` removes only files that carry the mark
#' of the package.
#'
#' @param package A single string: the name of an installed package.
#' @param dir A single string: the folder to write the launchers into,
#'   created if it does not exist. By default your own folder for programs:
#'   `~/.local/bin` on Unix, `%LOCALAPPDATA%\R\bin` on Windows. The message
#'   says whether the folder is on the `PATH`, and if not how to add it.
#' @param lib.loc A character vector of libraries to look for the package
#'   in before `.libPaths()`, or `NULL`.
#'
#' @return `install_tools()`: the paths of the launchers written, invisibly.
#'   `uninstall_tools()`: the paths of the launchers removed, invisibly.
#'   Both report what they did in a message. A package that is not
#'   installed, or a file in the way, is an error of class
#'   `tolvexArg_install_error`.
#' @export
#' @examples
#' # tolvexArg keeps no tools itself; a package with exec/csvsum.R gets a
#' # command `csvsum`.
#' bin <- file.path(tempdir(), "bin")
#' install_tools("tolvexArg", dir = bin)
#' uninstall_tools("tolvexArg", dir = bin)
install_tools <- function(package, dir = NULL, lib.loc = NULL) {
  check_package(package)
  default <- is.null(dir)
  dir <- tools_dir(dir)
  if (!is.null(lib.loc) && !(is.character(lib.loc) && !anyNA(lib.loc)))
    stop_arg("lib.loc", "NULL or a character vector", lib.loc)
  home <- find.package(package, lib.loc = c(lib.loc, .libPaths()), quiet = TRUE)
  if (!length(home))
    install_error(sprintf("package '%s' is not installed", package))
  home <- normalizePath(home[[1L]])
  tools <- package_tools(home)
  kind <- if (.Platform$OS.type == "windows") "bat" else "sh"
  libs <- extra_libraries(package, c(lib.loc, .libPaths()))

  # Every target is checked before any is written.
  if (!dir.exists(dir) && !dir.create(dir, recursive = TRUE, showWarnings = FALSE))
    install_error(sprintf("cannot create the folder '%s'", dir))
  dir <- normalizePath(dir)
  targets <- file.path(dir, launcher_file(tools$command, kind))
  owners <- vapply(targets, launcher_owner, "")
  taken <- !is.na(owners) & owners != package
  if (any(taken)) {
    why <- ifelse(nzchar(owners[taken]),
                  sprintf("'%s' is the launcher of package '%s': remove it with uninstall_tools(\"%s\")",
                          targets[taken], owners[taken], owners[taken]),
                  sprintf("'%s' exists and was not written by install_tools()", targets[taken]))
    install_error(paste(c("nothing was written:", why), collapse = "\n  "))
  }
  stale <- setdiff(package_launchers(dir, package), targets)

  for (k in seq_along(targets)) {
    text <- launcher_text(kind, package, tools$command[[k]], tools$file[[k]],
                          file.path(home, "exec", tools$file[[k]]), tools$options[[k]], libs)
    write_launcher(targets[[k]], text)
  }
  unlink(stale)

  lines <- if (!length(targets))
    sprintf("package '%s' keeps no R tools in %s", package, file.path(home, "exec"))
  else c(
    sprintf("wrote %d launcher%s for package '%s' into %s%s:", length(targets),
            if (length(targets) == 1L) "" else "s", package, dir,
            if (default) " (your own folder for programs)" else ""),
    sprintf("  %s  runs %s with %s", formatC(basename(targets), width = -max(nchar(basename(targets)))),
            file.path(home, "exec", tools$file),
            paste0("Rscript", ifelse(nzchar(tools$options), paste0(" ", tools$options), ""))))
  if (length(tools$skipped))
    lines <- c(lines, sprintf("  skipped %s: %s", names(tools$skipped), tools$skipped))
  if (length(stale))
    lines <- c(lines, sprintf("  removed %s: its tool is gone", stale))
  if (length(targets) && !on_path(dir))
    lines <- c(lines, path_advice(dir, kind))
  message(paste(lines, collapse = "\n"))
  invisible(targets)
}

#' @rdname install_tools
#' @export
uninstall_tools <- function(package, dir = NULL) {
  check_package(package)
  dir <- tools_dir(dir)
  found <- if (dir.exists(dir)) package_launchers(normalizePath(dir), package) else character()
  unlink(found)
  removed <- found[!file.exists(found)]
  message(if (!length(found))
    sprintf("no launchers of package '%s' in %s", package, dir)
    else paste(c(sprintf("removed %d launcher%s of package '%s' from %s:", length(removed),
                         if (length(removed) == 1L) "" else "s", package, dir),
                 paste0("  ", basename(removed))), collapse = "\n"))
  invisible(removed)
}

install_error <- function(message) {
  stop(structure(
    class = c("tolvexArg_install_error", "error", "condition"),
    list(message = message, call = NULL)
  ))
}

check_package <- function(package) {
  check_string(package)
  if (!grepl("^[[:alpha:]][[:alnum:].]*[[:alnum:]]$", package))
    install_error(sprintf("'%s' is not a package name", package))
}

# The user's own folder for programs unless told another one.
tools_dir <- function(dir) {
  if (!is.null(dir)) {
    check_string(dir)
    if (!nzchar(dir)) stop_arg("dir", "NULL or a non-empty string", dir)
    return(path.expand(dir))
  }
  default_tools_dir()
}

default_tools_dir <- function() {
  if (.Platform$OS.type == "windows") {
    base <- Sys.getenv("LOCALAPPDATA")
    if (!nzchar(base)) base <- file.path(Sys.getenv("USERPROFILE"), "AppData", "Local")
    return(file.path(base, "R", "bin"))
  }
  path.expand("~/.local/bin")
}

# The tools an installed package keeps in exec/: each file's name, its
# command and the options its first line gives Rscript; `skipped` holds
# the files left out, named by why.
package_tools <- function(home) {
  exec <- file.path(home, "exec")
  files <- if (dir.exists(exec)) sort(list.files(exec)) else character()
  files <- files[!dir.exists(file.path(exec, files))]
  first <- vapply(file.path(exec, files), first_line, "", USE.NAMES = FALSE)
  shebang <- startsWith(first, "#!")
  is_r <- grepl("\\.[Rr]$", files) | (shebang & grepl("(^|[/ ])(Rscript|r)( |$)", first))
  command <- sub("\\.[Rr]$", "", files)
  fits <- grepl("^[[:alnum:]_][[:alnum:]._+-]*$", command) & !endsWith(command, ".bat")
  why <- ifelse(!is_r, "not an R script",
                "a command's name must be letters, digits, '.', '_', '+' and '-'")
  at <- regexpr("--default-packages=[[:alnum:].,]*", first)
  options <- ifelse(shebang & at > 0L,
                    substring(first, at, at + attr(at, "match.length") - 1L), "")
  keep <- is_r & fits
  list(file = files[keep], command = command[keep], options = options[keep],
       skipped = named(why[!keep], files[!keep]))
}

first_line <- function(path) {
  line <- tryCatch(suppressWarnings(readLines(path, n = 1L, warn = FALSE)),
                   error = function(e) character())
  if (length(line)) line[[1L]] else ""
}

launcher_file <- function(command, kind) {
  if (kind == "bat") paste0(command, ".bat") else command
}

launcher_mark <- function(package, file) {
  sprintf("tolvexArg launcher: package=%s tool=%s", package, file)
}

# The package whose mark a file carries; "" for a file without one, NA
# when there is no file. A link is never taken for a launcher: writing
# would follow it elsewhere.
launcher_owner <- function(path) {
  link <- is_link(path)
  if (!file.exists(path) && !link) return(NA_character_)
  if (link || dir.exists(path)) return("")
  lines <- tryCatch(suppressWarnings(readLines(path, n = 2L, warn = FALSE)),
                    error = function(e) character())
  if (length(lines) < 2L || !lines[[1L]] %in% c("#!/bin/sh", "@echo off")) return("")
  mark <- "^(# |rem )tolvexArg launcher: package=([[:alnum:].]+) tool=[^ ]+$"
  if (!grepl(mark, lines[[2L]])) return("")
  sub(mark, "\\2", lines[[2L]])
}

# Sys.readlink() gives "" for a file that is no link, NA for no file.
is_link <- function(path) {
  target <- Sys.readlink(path)
  !is.na(target) && nzchar(target)
}

package_launchers <- function(dir, package) {
  files <- list.files(dir, full.names = TRUE)
  files <- files[!dir.exists(files)]
  owners <- vapply(files, launcher_owner, "", USE.NAMES = FALSE)
  files[!is.na(owners) & owners == package]
}

# A launcher runs its tool by the tool's path with this R's Rscript, and
# tells it the command's name (see script_name()); no text in it comes from
# anywhere but the package's name, checked, the tool's file and command
# names, checked, and paths, quoted.
launcher_text <- function(kind, package, command, file, tool, options, libs) {
  rscript <- file.path(R.home("bin"), if (kind == "bat") "Rscript.exe" else "Rscript")
  note <- sprintf("Written by tolvexArg::install_tools(); tolvexArg::uninstall_tools(\"%s\") removes it.",
                  package)
  if (kind == "bat") {
    return(c(
      "@echo off",
      paste("rem", launcher_mark(package, file)),
      paste("rem", note),
      "setlocal",
      sprintf("set \"%s=%s\"", prog_variable, command),
      sprintf("set \"%s=%s\"", prog_file_variable,
              bat_escape(normalizePath(tool, winslash = "\\", mustWork = FALSE))),
      if (length(libs)) sprintf("set \"R_LIBS=%s;%%R_LIBS%%\"",
                                bat_escape(paste(normalizePath(libs, winslash = "\\"),
                                                 collapse = ";"))),
      paste(c(bat_quote(normalizePath(rscript, winslash = "\\", mustWork = FALSE)),
              if (nzchar(options)) options,
              bat_quote(normalizePath(tool, winslash = "\\", mustWork = FALSE)), "%*"),
            collapse = " ")))
  }
  c(
    "#!/bin/sh",
    paste("#", launcher_mark(package, file)),
    paste("#", note),
    if (length(libs)) c(
      paste0("R_LIBS=", sh_quote(paste(libs, collapse = ":")), "\"${R_LIBS:+:$R_LIBS}\""),
      "export R_LIBS"),
    paste0(prog_variable, "=", sh_quote(command)),
    paste0(prog_file_variable, "=", sh_quote(tool)),
    paste("export", prog_variable, prog_file_variable),
    paste(c("exec", sh_quote(rscript), if (nzchar(options)) options, sh_quote(tool), "\"$@\""),
          collapse = " "))
}

# Single quotes keep every byte as it is in sh, a quote itself excepted.
sh_quote <- function(x) paste0("'", gsub("'", "'\\''", x, fixed = TRUE), "'")

# cmd reads %NAME% inside double quotes too; Windows paths hold no quote.
bat_escape <- function(x) gsub("%", "%%", x, fixed = TRUE)
bat_quote <- function(x) paste0("\"", bat_escape(x), "\"")

# Written beside the target and moved onto it, so that no one ever runs a
# half-written launcher and a link put in its place is replaced, not
# followed.
write_launcher <- function(target, text) {
  temp <- tempfile(paste0(".", basename(target), "-"), tmpdir = dirname(target))
  on.exit(unlink(temp))
  con <- file(temp, "wb")
  writeLines(text, con, sep = if (endsWith(target, ".bat")) "\r\n" else "\n", useBytes = TRUE)
  close(con)
  Sys.chmod(temp, "0755", use_umask = FALSE)
  if (!file.rename(temp, target)) install_error(sprintf("cannot write '%s'", target))
}

# The libraries, in .libPaths() order, that hold the package or a package
# it needs and that R does not search without being told.
extra_libraries <- function(package, lib.loc) {
  seen <- character()
  todo <- package
  libs <- character()
  while (length(todo)) {
    name <- todo[[1L]]
    todo <- todo[-1L]
    if (name %in% seen) next
    seen <- c(seen, name)
    home <- find.package(name, lib.loc = lib.loc, quiet = TRUE)
    if (!length(home)) next
    libs <- c(libs, normalizePath(dirname(home[[1L]])))
    fields <- read.dcf(file.path(home[[1L]], "DESCRIPTION"), c("Depends", "Imports"))
    todo <- c(todo, dependency_names(fields))
  }
  defaults <- c(.Library, .Library.site,
                strsplit(Sys.getenv("R_LIBS_USER"), .Platform$path.sep, fixed = TRUE)[[1L]])
  defaults <- normalizePath(path.expand(defaults[nzchar(defaults) & dir.exists(path.expand(defaults))]))
  unique(libs[!libs %in% defaults])
}

dependency_names <- function(fields) {
  fields <- fields[!is.na(fields)]
  if (!length(fields)) return(character())
  names <- trimws(sub("\\(.*", "", unlist(strsplit(fields, ",", fixed = TRUE))))
  names[nzchar(names) & names != "R"]
}

on_path <- function(dir) {
  path <- strsplit(Sys.getenv("PATH"), .Platform$path.sep, fixed = TRUE)[[1L]]
  path <- path[nzchar(path) & dir.exists(path)]
  dir %in% normalizePath(path)
}

path_advice <- function(dir, kind) {
  if (kind == "bat")
    return(c(sprintf("%s is not on your PATH; add it in Settings > Environment Variables,", dir),
             "or for this session in cmd:", sprintf("  set \"PATH=%s;%%PATH%%\"", dir)))
  c(sprintf("%s is not on your PATH; add it in your shell's start-up file, such as ~/.profile:",
            dir),
    sprintf("  export PATH=%s:\"$PATH\"", sh_quote(dir)))
}
