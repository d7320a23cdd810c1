# Generated completion scripts sourced into bash, zsh and fish, each asked
# what it offers for partial command lines.

tool_script <- function(shell) {
  script_of(shell, "tool.R",
    optional = "-v|--verbose -m|--method:1 -o|--out:1",
    choices = list("--method" = c("fast", "exact")),
    commands = list(
      summary = list(description = "summarise numeric columns", required = "files:+",
                     optional = "-c|--column:1 --range:2 --all",
                     choices = list("--range" = c("low", "high"))),
      head = list(description = "show the first rows", required = "file",
                  optional = "-n|--lines:1 -s|--sep:1",
                  choices = list("-s" = c("comma", "tab")))))
}

files <- c("data.csv", "notes.txt", "sub")

# What a case expects: its own answer for the shell, where it has one.
expected_in <- function(case, shell) if (is.null(case[[shell]])) case[[2]] else case[[shell]]
tool_cases <- list(
  # Commands at the command position, after global options too.
  list("tool.R su", "summary"),
  list("tool.R ", c("head", "summary")),
  list("tool.R -v ", c("head", "summary")),
  list("tool.R bogus ", character()),
  # Global options, their choices in every spelling, files for the others.
  list("tool.R --", c("--help", "--method", "--out", "--verbose")),
  list("tool.R --method ", c("exact", "fast")),
  list("tool.R -m e", "exact"),
  list("tool.R -vm ", c("exact", "fast")),
  list("tool.R --method=", c("exact", "fast")),
  list("tool.R --method=f", "fast"),
  list("tool.R --out d", "data.csv"),
  list("tool.R --out=n", "notes.txt"),
  # A flag takes no value: nothing after '=', the next word is a new one.
  list("tool.R --verbose=", character()),
  # A command's own options, not the global ones, and its operands' files.
  list("tool.R summary --co", "--column"),
  list("tool.R summary -", c("--all", "--column", "--help", "--range", "-c", "-h")),
  list("tool.R summary ", files),
  list("tool.R -v summary --all d", "data.csv"),
  list("tool.R head --sep ", c("comma", "tab")),
  list("tool.R head -n 5 n", "notes.txt"),
  # Fixed arities count their values; '--' ends the options.
  list("tool.R summary --range low ", c("high", "low")),
  list("tool.R summary --range low high ", files),
  list("tool.R summary -- --co", character())
)

operand_script <- function(shell) {
  script_of(shell, "conv.R", required = "format src", optional = "--keep:+ -h|--host:1",
                    choices = list(format = c("csv", "tsv")))
}

operand_cases <- list(
  # Operands in order: choices for the first, files for the second.
  list("conv.R ", c("csv", "tsv")),
  list("conv.R t", "tsv"),
  list("conv.R csv ", files),
  # A '+' option takes words until the next option.
  list("conv.R --keep a b ", files),
  list("conv.R --keep a --", c("--help", "--host", "--keep")),
  # Every operand given: only options can follow. The script's own -h
  # takes a value, and --help stays the parser's. Bash offers them once a
  # dash is typed: readline would insert their common '-' alone.
  list("conv.R csv data.csv ", c("--help", "--host", "--keep", "-h"),
       bash = character()),
  list("conv.R csv data.csv -", c("--help", "--host", "--keep", "-h")),
  list("conv.R -h ", files)
)

# "-1" is a negative number, and so an operand, unless a digit is declared
# as an option; then it is that option, as the parser reads it.
number_script <- function(shell) {
  paste0(
    script_of(shell, "neg.R", required = "a b",
                      choices = list(a = c("p", "q"), b = c("r", "s"))),
    script_of(shell, "digit.R", required = "a b", optional = "-1 -n:+",
                      choices = list(a = c("p", "q"), b = c("r", "s"))),
    script_of(shell, "cmd.R", commands = list(
      plain = list(required = "a b", choices = list(b = c("r", "s"))),
      digit = list(required = "a b", optional = "-1", choices = list(a = c("p", "q"))))))
}

# "-pc" declared is one option, "-cp" still two flags; a "?" operand is
# offered at its place.
letters_script <- function(shell) {
  paste0(
    script_of(shell, "pc.R", required = "a", optional = "-pc:1 -p -c",
                      choices = list("-pc" = c("x", "y"), a = c("p1", "p2"))),
    script_of(shell, "opt.R", required = "src:? dest",
                      choices = list(src = "s1", dest = "d1")))
}

letters_cases <- list(
  list("pc.R -pc ", c("x", "y")),
  list("pc.R -pc=x ", c("p1", "p2")),
  list("pc.R -cp ", c("p1", "p2")),
  list("opt.R ", "s1"),
  list("opt.R s1 ", "d1")
)

number_cases <- list(
  list("neg.R -1 ", c("r", "s")),
  list("digit.R -1 ", c("p", "q")),
  list("digit.R -1 p ", c("r", "s")),
  # A '+' option stops at "-2" only where digits are options.
  list("digit.R -n 5 -2 ", c("p", "q")),
  list("cmd.R plain -1 ", c("r", "s")),
  list("cmd.R digit -1 ", c("p", "q"))
)

# Generated from declaration models: typed choices keyed by any name, the
# version options, and commands with models of their own.
model_script <- function(shell) {
  top <- declare_model(optional = "-k|--keep:1 -1", defaults = list("--keep" = 2L),
                       choices = list("-k" = 1:3), version = "1.0")
  run <- declare_model(required = "mode", optional = "--[no-]dry --no-wait|-w:1",
                       choices = list(mode = c("fast", "exact"), "--no-wait" = c("5", "10")))
  model_completion_script(shell, "mt.R", top, commands = list(
    run = list(description = "run it", model = run), list = "list them"))
}

model_cases <- list(
  list("mt.R -", c("--help", "--keep", "--version", "-1", "-V", "-h", "-k")),
  list("mt.R --keep ", c("1", "2", "3")),
  list("mt.R -1 --keep=", c("1", "2", "3")),
  list("mt.R -1 ", c("list", "run")),
  list("mt.R ", c("list", "run")),
  list("mt.R run ", c("exact", "fast")),
  list("mt.R run --no-", c("--no-dry", "--no-wait")),
  list("mt.R run -w ", c("10", "5")),
  list("mt.R list -", c("--help", "-h"))
)

# Values completed by their declared kind: a file pattern (directories
# stay offered, to reach the files), directories, nothing, fixed words,
# and nothing for numbers; options already given and their exclusive
# partners are not offered again, '+' options are.
typed_script <- function(shell) {
  top <- declare_model(
    "input", "-l|--level:1 -n|--count:1 -o|--outdir:1 -t|--tag:1 -k|--keep:+ -q -v --name:1",
    defaults = list("--level" = 0.5), range = list("--count" = c(1L, 9L)),
    exclusive = list(c("-q", "-v")),
    complete = list(input = "*.csv", "--outdir" = "dir", "--name" = "none",
                    "-t" = c("red", "green")))
  model_completion_script(shell, "ty.R", top)
}

typed_cases <- list(
  list("ty.R ", c("data.csv", "sub")),
  list("ty.R --outdir ", "sub"),
  list("ty.R --outdir=", "sub"),
  list("ty.R --name ", character()),
  list("ty.R --level ", character()),
  list("ty.R -n ", character()),
  list("ty.R -t ", c("green", "red")),
  list("ty.R --tag g", "green"),
  list("ty.R -q --", c("--count", "--help", "--keep", "--level", "--name", "--outdir", "--tag")),
  list("ty.R -v -", c("--count", "--help", "--keep", "--level", "--name", "--outdir", "--tag",
                      "-h", "-k", "-l", "-n", "-o", "-t")),
  list("ty.R --level 0.1 -t red -k a --", c("--count", "--help", "--keep", "--name", "--outdir")),
  list("ty.R -qt red -", c("--count", "--help", "--keep", "--level", "--name", "--outdir",
                           "-h", "-k", "-l", "-n", "-o"))
)

for (shell in c("bash", "zsh", "fish")) {
  test_that(paste(shell, "completes values by their declared kind and skips given options"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    got <- offered(shell, typed_script(shell), vapply(typed_cases, `[[`, "", 1), dir)
    for (i in seq_along(typed_cases))
      expect_identical(got[[i]], sort(typed_cases[[i]][[2]]),
                       label = paste0("'", typed_cases[[i]][[1]], "'"))
  })

  test_that(paste(shell, "completes what declaration models declare"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    got <- offered(shell, model_script(shell), vapply(model_cases, `[[`, "", 1), dir)
    for (i in seq_along(model_cases))
      expect_identical(got[[i]], sort(model_cases[[i]][[2]]),
                       label = paste0("'", model_cases[[i]][[1]], "'"))
  })

  test_that(paste(shell, "reads negative numbers by the declarations' rule"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    got <- offered(shell, number_script(shell), vapply(number_cases, `[[`, "", 1), dir)
    for (i in seq_along(number_cases))
      expect_identical(got[[i]], sort(number_cases[[i]][[2]]),
                       label = paste0("'", number_cases[[i]][[1]], "'"))
  })

  test_that(paste(shell, "reads several-letter names and optional operands as declared"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    got <- offered(shell, letters_script(shell), vapply(letters_cases, `[[`, "", 1), dir)
    for (i in seq_along(letters_cases))
      expect_identical(got[[i]], sort(letters_cases[[i]][[2]]),
                       label = paste0("'", letters_cases[[i]][[1]], "'"))
  })

  test_that(paste(shell, "offers commands, options, choices and files"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    cases <- c(tool_cases, operand_cases)
    script <- paste0(tool_script(shell), operand_script(shell))
    got <- offered(shell, script, vapply(cases, `[[`, "", 1), dir)
    for (i in seq_along(cases))
      expect_identical(got[[i]], sort(expected_in(cases[[i]], shell)),
                       label = paste0("'", cases[[i]][[1]], "'"))
  })

  test_that(paste(shell, "takes quotes, spaces and $ in names and choices literally"), {
    skip_on_cran()
    dir <- completion_fixture()
    on.exit(unlink(dir, recursive = TRUE))
    hostile <- c("$(touch pwned1)", "`touch pwned2`", "it's", "say \"hi\"", "a b",
                 "back\\slash", "semi;colon&", "${HOME}")
    prog <- "it's $(touch pwned3) `touch pwned4` \"q\".R"
    commands <- list(list(description = "runs $(touch pwned5) 'q'", optional = "--x:1",
                          choices = list("--x" = hostile)))
    names(commands) <- "$(touch pwned6)"
    script <- paste0(
      script_of(shell, prog, optional = "--x:1", choices = list("--x" = hostile),
                        commands = commands),
      script_of(shell, "safe.R", optional = "--x:1", choices = list("--x" = hostile)))
    got <- offered(shell, script, c("safe.R --x ", "safe.R --x=", "safe.R --x it"), dir)
    expect_identical(got[[1]], sort(hostile))
    expect_identical(got[[2]], sort(hostile))
    expect_identical(got[[3]], "it's")
    registered <- in_shell(shell, script, switch(shell,
      bash = "complete -p -- \"$0\"",
      zsh = "print -r -- ${_comps[$0]}",
      fish = "complete -c $argv[1]"), prog, dir)
    expect_true(any(grepl("_tolvex_", registered)), label = paste(registered, collapse = "\n"))
    expect_length(list.files(dir, "pwned"), 0)
  })
}

test_that("zsh binds a program whose name holds '=' by that whole name", {
  skip_on_cran()
  dir <- completion_fixture()
  on.exit(unlink(dir, recursive = TRUE))
  script <- script_of("zsh", "x=y.R", optional = "-v")
  got <- in_shell("zsh", script, "print -r -- \"[${_comps[$0]}] [${_comps[x]}]\"", "x=y.R", dir)
  expect_match(got[[length(got)]], "^\\[_tolvex_[^]]+\\] \\[\\]$")
})

test_that("bash quotes the choices it inserts into the command line", {
  skip_on_cran()
  bash <- shell_or_skip("bash")
  tmux <- shell_or_skip("tmux")
  dir <- completion_fixture()
  script <- file.path(dir, "safe.bash")
  writeLines(script_of("bash", "safe.R", optional = "--x:1",
                               choices = list("--x" = c("semi;colon&", "a b", "plain", "price$usd",
                                                        "~root"))),
             script, sep = "")
  # A server of its own, so that no session of the user's is touched.
  server <- c("-L", paste0("tolvex-completion-", Sys.getpid()))
  tmux_run <- function(...) suppressWarnings(system2(tmux, c(server, ...), stdout = TRUE, stderr = TRUE))
  on.exit({
    tmux_run("kill-server")
    unlink(dir, recursive = TRUE)
  })
  tmux_run("new-session", "-d", "-x", "200", "-y", "10", "-c", shQuote(dir),
           shQuote(paste(bash, "--norc --noprofile")))
  send <- function(keys, key) tmux_run("send-keys", "-t", "0", "-l", "--", shQuote(keys), shQuote(";"),
                                       "send-keys", "-t", "0", key)
  send(paste0("PS1='$ '; source ", shQuote(script)), "Enter")
  send("safe.R --x se", "Tab")
  send("--x a", "Tab")
  send("--x pl", "Tab")
  send("--x pr", "Tab")
  send("--x ~", "Tab")
  send("echo done", "C-a")
  expected <- paste("$ safe.R --x semi\\;colon\\& --x a\\ b --x plain --x price\\$usd",
                    "--x \\~root echo done")
  screen <- ""
  for (attempt in 1:100) {
    screen <- paste(tmux_run("capture-pane", "-p", "-t", "0"), collapse = "\n")
    if (grepl(expected, screen, fixed = TRUE)) break
    Sys.sleep(0.1)
  }
  expect_true(grepl(expected, screen, fixed = TRUE), label = screen)
})

test_that("the bash scripts use nothing that bash 3.2 lacks", {
  # The check itself, first: what it must refuse, and what 3.2 has.
  refused <- c("declare -A seen", "local -A map=()", "local -n ref=x", "declare -g x=1",
               "typeset -l low", "local -x -A env", "mapfile -t lines < f",
               "readarray lines", "compopt -o filenames 2>/dev/null", "coproc cat",
               "echo ${name,,}", "x=${name^}", "echo ${words[-1]}", "words[-1]=x",
               "echo ${name:1:-2}", "echo ${name@Q}", "a) x ;& b) y ;;", "a) x ;;& *) y ;;",
               "ls |& cat", "ls &>> log", "[[ -v name ]]", "exec {fd}>log", "wait -n",
               "printf '%s' \"%(%H)T\"", "shopt -s globstar", "echo $BASHPID")
  allowed <- c("for r in \"${!opt_name[@]}\"; do :; done", "printf -v q %q \"$c\"",
               "words[${#words[@]} - 1]+=$w", "local x=${y:-z} n=${#w}",
               "[[ $a =~ $re ]]", "COMPREPLY+=(\"${w:cut}\")", "echo \"${a[@]:1:2}\"",
               "local -a found=() -i n=0", "echo ${x}>file",
               "found+=('a;&b' '${x,,}' 'mapfile')", "# compopt is bash 4 only",
               "complete -o filenames -F f -- 'p'")
  for (line in refused) expect_length(bash4_uses(line), 1L)
  for (line in allowed) expect_identical(bash4_uses(line), character(), label = line)

  hostile <- c("$(touch pwned1)", "it's", "semi;colon&", "a;;&b", "${HOME,,}", "x[-1]")
  scripts <- c(tool_script("bash"), operand_script("bash"),
               script_of("bash", "it's ;& x.R", optional = "--x:1",
                                 choices = list("--x" = hostile),
                                 commands = list("a|&b" = list(description = "runs ${x^^}"))))
  for (script in scripts) expect_identical(bash4_uses(script), character())
})
