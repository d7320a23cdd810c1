# Runs generated completion scripts in the real shells.

# The project's installer for a missing shell, found above the tests when
# they run from the source tree or from a check folder inside it.
find_installer <- function() {
  dir <- normalizePath(".", mustWork = TRUE)
  repeat {
    candidate <- file.path(dir, "tools", "install-system.sh")
    if (file.exists(candidate)) return(candidate)
    parent <- dirname(dir)
    if (parent == dir) return(NULL)
    dir <- parent
  }
}

# The shell's path; installs it from the distribution when missing, and
# skips the calling test, saying why, when that is impossible.
shell_or_skip <- function(shell, package = shell) {
  path <- Sys.which(shell)
  if (nzchar(path)) return(unname(path))
  installer <- find_installer()
  if (is.null(installer))
    skip(sprintf("%s is missing and tools/install-system.sh is not above the tests", shell))
  log <- suppressWarnings(system2("bash", c(installer, paste0(shell, "=", package)),
                                  stdout = TRUE, stderr = TRUE))
  path <- Sys.which(shell)
  if (!nzchar(path))
    skip(sprintf("%s is missing and could not be installed: %s", shell,
                 paste(log, collapse = " ")))
  unname(path)
}

# A folder holding the files that file-name completion may offer.
completion_fixture <- function() {
  dir <- tempfile("completion")
  dir.create(file.path(dir, "sub"), recursive = TRUE)
  file.create(file.path(dir, c("data.csv", "notes.txt")))
  dir
}

# What the shell offers for each partial command line, as a list of sorted
# character vectors: the generated script is sourced, the line typed and
# completed in `dir`. Directories lose their trailing slash, and fish's
# "--name=" before a value is dropped, as bash and zsh offer the value alone.
offered <- function(shell, script, lines, dir, drivers = test_path("completion")) {
  path <- shell_or_skip(shell)
  file <- tempfile(fileext = paste0(".", shell))
  input <- tempfile()
  on.exit(unlink(c(file, input)))
  writeLines(script, file, sep = "")
  writeLines(lines, input)
  driver <- normalizePath(file.path(drivers, paste0("drive.", shell)))
  args <- switch(shell,
    bash = c("--norc", "--noprofile", driver, file),
    zsh = c("-f", driver, file),
    fish = c("--no-config", driver, file))
  old <- setwd(dir)
  on.exit(setwd(old), add = TRUE)
  out <- suppressWarnings(system2(path, args, stdin = input, stdout = TRUE, stderr = TRUE))
  ends <- which(out == "--END--")
  if (!is.null(attr(out, "status")) || length(ends) != length(lines))
    stop(shell, " driver failed:\n", paste(out, collapse = "\n"))
  starts <- c(1L, head(ends, -1L) + 1L)
  lapply(seq_along(lines), function(i) {
    found <- out[seq_len(ends[i] - starts[i]) + starts[i] - 1L]
    found <- sub("/$", "", found)
    if (shell == "fish") found <- sub("^--[^=]*=", "", found)
    sort(unique(found))
  })
}

# Runs `code` in the shell, in `dir`, after sourcing `script`, with `arg` as
# its $0 (bash, zsh) or $argv[1] (fish); returns the output lines.
in_shell <- function(shell, script, code, arg, dir) {
  path <- shell_or_skip(shell)
  file <- tempfile(fileext = paste0(".", shell))
  on.exit(unlink(file))
  writeLines(script, file, sep = "")
  source_it <- paste0("source ", shQuote(file), "; ", code)
  args <- switch(shell,
    bash = c("--norc", "--noprofile", "-c", shQuote(source_it)),
    zsh = c("-f", "-c", shQuote(paste("autoload -Uz compinit; compinit -u -D;", source_it))),
    fish = c("--no-config", "-c", shQuote(source_it)))
  old <- setwd(dir)
  on.exit(setwd(old), add = TRUE)
  suppressWarnings(system2(path, c(args, shQuote(arg)), stdout = TRUE, stderr = TRUE))
}

# What bash 4 and later added, which bash 3.2 (the one macOS ships) reads as
# an error or, worse, as something else. Each line of the script is
# searched with its single-quoted strings taken out, so that the data (names
# and choices) cannot match, and without its comments.
bash4_constructs <- c(
  "associative array or attribute newer than 3.2" =
    "\\b(declare|local|typeset|readonly)\\s+(-[a-zA-Z]*[Anlugc]|-[a-zA-Z]*\\s+-[a-zA-Z]*[Anlugc])\\b",
  "mapfile/readarray" = "\\b(mapfile|readarray)\\b",
  "compopt" = "\\bcompopt\\b",
  "coproc" = "\\bcoproc\\b",
  "case modification" = "\\$\\{[#!]?[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?(\\^|,)",
  "parameter transformation" = "\\$\\{[^}]*@[QEPAaKkUuL]\\}",
  "negative array index" = "\\[\\s*-\\s*[0-9]+\\s*\\]",
  "negative substring length" = "\\$\\{[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?:[^:}]+:\\s*-",
  "case fall-through" = ";;?&",
  "|&" = "\\|&",
  "&>>" = "&>>",
  "test -v" = "(\\[\\[|\\btest|\\[)\\s+-v\\s",
  "automatic file descriptor" = "(?<!\\$)\\{[A-Za-z_][A-Za-z0-9_]*\\}[<>]",
  "wait -n" = "\\bwait\\s+-n\\b",
  "printf %(...)T" = "%\\([^)]*\\)T",
  "newer shell option" = "\\bshopt\\s+-[su]\\s+.*\\b(globstar|lastpipe|autocd|dirspell|checkjobs|direxpand|globasciiranges|inherit_errexit|localvar_inherit|assoc_expand_once)\\b",
  "newer variable" = "\\$\\{?(BASHPID|EPOCHSECONDS|EPOCHREALTIME|SRANDOM|BASH_ARGV0|READLINE_LINE|READLINE_POINT)\\b"
)

# The lines of a bash script that use any of those, each after the name of
# what it uses.
bash4_uses <- function(script) {
  lines <- strsplit(script, "\n", fixed = TRUE)[[1]]
  # Escaped characters and double-quoted strings are kept whole, so that
  # a quote among them opens no single-quoted string.
  code <- gsub("(\\\\.|\"(?:\\\\.|[^\"\\\\])*\")|'[^']*'", "\\1", lines, perl = TRUE)
  code <- sub("^\\s*#.*", "", code)
  found <- character()
  for (what in names(bash4_constructs)) {
    hit <- grepl(bash4_constructs[[what]], code, perl = TRUE)
    found <- c(found, sprintf("%s: %s", what, trimws(lines[hit])))
  }
  found
}

# The script of a program declared by its texts and choices, and of its
# commands each declared the same way (a list of `description`, `required`,
# `optional` and `choices`, or a description alone), through the models
# scripts are made from.
script_of <- function(shell, prog, required = "", optional = "", choices = NULL,
                      commands = list()) {
  model_of <- function(required, optional, choices) {
    model <- declare_model(if (is.null(required)) "" else required,
                           if (is.null(optional)) "" else optional, choices = choices)
    if (is.character(model)) stop("declarations refused: ", model)
    model
  }
  commands <- lapply(commands, function(command) {
    if (is.character(command)) return(command)
    list(description = command$description,
         model = model_of(command$required, command$optional, command$choices))
  })
  model_completion_script(shell, prog, model_of(required, optional, choices), commands)
}
