# Command lines that parse: each case gives the declared entries, the
# arguments and what every named entry must answer afterwards (FALSE for
# absent, otherwise its values in order; character(0) for a flag).
accepted <- list(
  list("options, aliases and an operand",
       c("-v", "--out", "x.csv", "data.csv"), "input --out|-o:1", "-v|--verbose",
       list(input = "data.csv", "--out" = "x.csv", "-o" = "x.csv",
            "-v" = character(0), "--verbose" = character(0))),
  list("inline long value", "--out=x.csv", "--out:1", "",
       list("--out" = "x.csv")),
  list("empty inline value", "--out=", "--out:1", "", list("--out" = "")),
  list("inline value keeps later equals signs", "--out=a=b", "--out:1", "",
       list("--out" = "a=b")),
  list("fixed arity takes the next arguments whatever they look like",
       c("--offset", "-3", "--pair", "-b", "--x"), "", "--offset:1 --pair:2",
       list("--offset" = "-3", "--pair" = c("-b", "--x"))),
  list("an inline value is the first of a fixed arity",
       c("--pair=a", "b"), "", "--pair:2", list("--pair" = c("a", "b"))),
  list("an inline value may name a declared option", c("--out=-v", "-v"), "", "--out:1 -v",
       list("--out" = "-v", "-v" = character(0))),
  list("+ takes values until the next option",
       c("-n", "1", "2", "3", "-v"), "", "-n:+ -v",
       list("-n" = c("1", "2", "3"), "-v" = character(0))),
  list("+ keeps taking after an inline value",
       c("--n=1", "2", "-v"), "", "--n:+ -v", list("--n" = c("1", "2"), "-v" = character(0))),
  list("+ stops at --", c("-n", "1", "--", "-x"), "", "-n:+ rest:*",
       list("-n" = "1", rest = "-x")),
  list("* may take nothing", c("--tags", "-v"), "", "--tags:* -v",
       list("--tags" = character(0), "-v" = character(0))),
  list("negative numbers are values", c("-n", "-3", "-2.5e3", "-.5", "-3.", "-1E+2"),
       "", "-n:+", list("-n" = c("-3", "-2.5e3", "-.5", "-3.", "-1E+2"))),
  list("negative number as an operand", "-5", "x", "", list(x = "-5")),
  list("a declared digit option makes negative numbers options",
       c("-n", "2", "-1"), "", "-n:+ -1", list("-n" = "2", "-1" = character(0))),
  list("a cluster is a row of short options", "-abc", "", "-a -b -c",
       list("-a" = character(0), "-b" = character(0), "-c" = character(0))),
  list("the rest of a cluster is the first value", c("-vofile"), "", "-v -o:1",
       list("-v" = character(0), "-o" = "file")),
  list("a cluster ending in a valued option takes the next arguments",
       c("-vo", "file"), "", "-v -o:1", list("-o" = "file")),
  list("an attached value starts a fixed arity", c("-pa", "b"), "", "-p:2",
       list("-p" = c("a", "b"))),
  # An '=' after a short option separates, as after a long name.
  list("-f=x gives x", "-f=x", "", "-f:1", list("-f" = "x")),
  list("so does -vf=x in a cluster", "-vf=x", "", "-v -f:1",
       list("-v" = character(0), "-f" = "x")),
  list("-f==x gives =x", "-f==x", "", "-f:1", list("-f" = "=x")),
  list("-c=always for an attached value", "-c=always", "", "-c:?", list("-c" = "always")),
  list("-pc=1000 for a name of several letters", "-pc=1000", "", "-pc:1 -p -c",
       list("-pc" = "1000", "-p" = FALSE)),
  list("-- ends the options", c("--", "-v", "--out"), "", "-v rest:*",
       list("-v" = FALSE, rest = c("-v", "--out"))),
  list("- alone is an operand", "-", "input", "", list(input = "-")),
  list("options and operands interleave", c("a", "-v", "b"), "x y", "-v",
       list(x = "a", y = "b", "-v" = character(0))),
  list("repeated options accumulate in order", c("-c", "a", "--column", "b", "-cc"),
       "", "-c|--column:1", list("--column" = c("a", "b", "c"))),
  list("operands fill required ones first, the last takes the rest",
       c("a", "b", "c", "d"), "first", "second rest:*",
       list(first = "a", second = "b", rest = c("c", "d"))),
  list("optional operands may stay absent", "a", "first", "second rest:*",
       list(first = "a", second = FALSE, rest = FALSE)),
  list("operand aliases", "f.txt", "in|input", "", list(input = "f.txt", "in" = "f.txt")),
  list("operand of fixed arity", c("1", "2"), "pair:2", "", list(pair = c("1", "2"))),
  list("a required * operand may be empty", character(0), "files:*", "",
       list(files = FALSE)),
  list("a short name is one UTF-8 character", c("-v\u00e9", "x"), "", "-v -\u00e9:1",
       list("-\u00e9" = "x", "-v" = character(0))),
  list("-h taken as a value is no help request", c("--out", "-h"), "--out:1", "",
       list("--out" = "-h")),
  list("-h after -- is an operand", c("--", "-h"), "", "rest:*", list(rest = "-h")),
  list("a script may declare -h itself", c("-h", "example.org"), "", "-h|--host:1",
       list("--host" = "example.org")),
  list("no arguments and no declarations", character(0), "", "", list()),
  # Grammar beyond flags and fixed arities.
  list("a pair answers to both forms", c("--no-grid", "--grid"), "", "-g|--[no-]grid",
       list("--grid" = character(0), "--no-grid" = character(0), "-g" = character(0))),
  list("an optional value attached", c("--color=always", "-cnever"), "", "-c|--color:?",
       list("--color" = c("always", "never"))),
  list("an optional value not attached", c("--color", "x"), "", "--color:? in",
       list("--color" = character(0), "in" = "x")),
  list("operands after an unbounded one take from the end", c("a", "b", "-v", "c"),
       "src:+ dest", "-v", list(src = c("a", "b"), dest = "c", "-v" = character(0))),
  list("a remainder takes everything after the command word",
       c("-v", "run", "--fast", "--", "-h"), "cmd", "-v rest:...",
       list(cmd = "run", rest = c("--fast", "--", "-h"), "-v" = character(0)))
)

test_that("command lines that match parse to the expected values", {
  for (case in accepted) {
    got <- parse_line(case[[2]], case[[3]], case[[4]])
    expect_identical(got$status, 0L, label = case[[1]])
    expect_identical(c(got$out, got$err), character(0), label = case[[1]])
    expect_true(arg_isInit(), label = case[[1]])
    for (name in names(case[[5]]))
      expect_identical(observed(name), case[[5]][[name]],
                       label = paste0(case[[1]], ": ", name))
  }
})

test_that("values are numbered across occurrences", {
  parse_line(c("-c", "a", "x", "-c", "b"), "", "-c:1 op")
  cases <- list(list(1, "a"), list(2, "b"), list(3, NA_character_),
                list(0, NA_character_), list(-1, NA_character_))
  for (case in cases)
    expect_identical(arg_getPos("-c", case[[1]]), case[[2]])
  # A repeated option of arity 1: the last one given wins.
  expect_identical(arg_get("-c"), arg_getPos("-c", 2))
  expect_identical(arg_get("op"), "x")
  expect_error(arg_get("--undeclared"), class = "tolvexArg_declaration_error")
})

test_that("the last occurrence of a fixed arity wins, every value is kept", {
  parse_line(c("-o", "k.png", "--out=k2.png", "--pair", "a", "b", "--pair=c", "d",
               "-n", "1", "2", "-n", "3", "-vvv", "-v"),
             "", "-o|--out:1 --pair:2 -n:+ -v")
  expect_identical(arg_get("-o"), "k2.png")
  expect_identical(arg_values("--out"), c("k.png", "k2.png"))
  expect_identical(arg_get("--pair"), "c")
  expect_identical(arg_get("-n"), "1")
  expect_identical(arg_count("-v"), 4L)
  expect_identical(arg_count("-o"), 2L)
  expect_identical(arg_count("-n"), 2L)
})

test_that("a pair answers by its last form, or its default", {
  pairs <- list(
    # arguments, defaults, arg_flag("--grid"), arg_flag("--no-grid")
    list(character(0), NULL, FALSE, TRUE),
    list("--grid", NULL, TRUE, FALSE),
    list(c("--grid", "--no-grid"), NULL, FALSE, TRUE),
    list(c("--no-grid", "-g"), NULL, TRUE, FALSE),
    list(character(0), list("--grid" = TRUE), TRUE, FALSE),
    list("--no-grid", list("--grid" = TRUE), FALSE, TRUE)
  )
  for (case in pairs) {
    expect_identical(arg_try(case[[1]], optional = "-g|--[no-]grid", usage = "",
                             defaults = case[[2]]), 0L)
    label <- paste(case[[1]], collapse = " ")
    expect_identical(arg_flag("--grid"), case[[3]], label = label)
    expect_identical(arg_flag("--no-grid"), case[[4]], label = label)
    expect_identical(arg_present("--grid"), length(case[[1]]) > 0, label = label)
  }
})

test_that("a flag has no value", {
  parse_line("-v", "", "-v")
  expect_true(arg_present("-v"))
  expect_identical(arg_get("-v"), NA_character_)
})

# Command lines the parser rejects: the one Error line, then the usage.
rejected <- list(
  list("unknown long option", c("--foo"), "", "-v", "Error: unknown option '--foo'"),
  list("unknown option with inline value", c("--foo=1"), "", "", "Error: unknown option '--foo'"),
  list("long names are matched whole, a close one suggested", c("--verb"), "", "--verbose",
       c("Error: unknown option '--verb'", "Did you mean '--verbose'?")),
  list("an unbounded operand before another still needs its least", character(0), "src:+ dest", "",
       "Error: missing argument 'src'"),
  list("a pair's negative form takes no value", "--no-grid=1", "", "--[no-]grid",
       "Error: option '--no-grid' takes no value"),
  list("unknown letter in a cluster", c("-vq"), "", "-v", "Error: unknown option '-q'"),
  list("not a number: -Inf", c("-Inf"), "", "x:*", "Error: unknown option '-I'"),
  list("not a number: -1e", c("-1e"), "", "x:*", "Error: unknown option '-1'"),
  list("not a number: -0x1", c("-0x1"), "", "x:*", "Error: unknown option '-0'"),
  list("value missing at the end", c("--out"), "--out:1", "", "Error: option '--out' needs 1 value"),
  list("named as typed", c("-o"), "--out|-o:1", "", "Error: option '-o' needs 1 value"),
  list("plural count", c("--pair", "a"), "", "--pair:2", "Error: option '--pair' needs 2 values"),
  list("+ with nothing before the next option", c("-n", "-v"), "", "-n:+ -v",
       "Error: option '-n' needs at least 1 value"),
  list("+ at the end", c("-n"), "", "-n:+", "Error: option '-n' needs at least 1 value"),
  list("a declared option is no value", c("--out", "-v", "data.csv"), "", "--out:1 -v x",
       "Error: option '--out' needs 1 value"),
  list("nor a cluster of declared flags", c("-o", "-vq"), "", "-o:1 -v -q",
       "Error: option '-o' needs 1 value"),
  list("nor an alias with a value", c("--by", "--verbose=x", "data.csv"), "",
       "--by:1 -v|--verbose:? x", "Error: option '--by' needs 1 value"),
  list("inline value on a flag", c("--verbose=1"), "", "--verbose",
       "Error: option '--verbose' takes no value"),
  list("missing required option by all its names", character(0), "--out|-o:1", "",
       "Error: missing required option '--out/-o'"),
  list("a short flag followed by '=' takes no value", "-vf=x", "", "-v -f",
       "Error: option '-f' takes no value"),
  list("a name of several letters mistyped", c("-pd", "5"), "", "-pc:1 -pm:1",
       c("Error: unknown option '-pd'", "Did you mean '-pc' or '-pm'?")),
  list("missing operand", character(0), "input", "", "Error: missing argument 'input'"),
  list("optional operand given part of its arity", "a", "", "pair:2",
       "Error: missing argument 'pair'"),
  list("surplus operand", c("a", "extra.txt"), "input", "", "Error: unexpected argument 'extra.txt'"),
  list("the first error met wins", c("extra", "--bogus"), "", "", "Error: unknown option '--bogus'"),
  list("an error before help wins", c("--bogus", "--help"), "", "", "Error: unknown option '--bogus'"),
  list("missing option before missing operand", character(0), "--out:1 input", "",
       "Error: missing required option '--out'"),
  list("missing option before surplus", "extra", "--out:1", "",
       "Error: missing required option '--out'"),
  list("required options reported in declared order", character(0), "--b:1 --a:1", "",
       "Error: missing required option '--b'")
)

test_that("command lines that do not match give one error line and the usage", {
  for (case in rejected) {
    got <- parse_line(case[[2]], case[[3]], case[[4]], usage = "Usage: tool [options]")
    expect_identical(got$status, 2L, label = case[[1]])
    expect_identical(got$err, c(case[[5]], "Usage: tool [options]"), label = case[[1]])
    expect_identical(got$out, character(0), label = case[[1]])
    expect_false(arg_isInit(), label = case[[1]])
  }
})

test_that("help is shown on standard output and wins over missing entries", {
  helps <- list(c("--help"), c("-h"), c("-vh"), c("--help=x"), c("--help", "--bogus"))
  for (args in helps) {
    got <- parse_line(args, "--out:1 input", "-v", usage = "Usage: tool --out FILE INPUT")
    expect_identical(got$status, 1L, label = paste(args, collapse = " "))
    expect_identical(got$out, "Usage: tool --out FILE INPUT")
    expect_identical(got$err, character(0))
    expect_false(arg_isInit())
  }
})

test_that("the usage message is written as given, with a line feed added", {
  expect_identical(parse_line("--help", usage = "two\nlines\n")$out, c("two", "lines"))
  expect_identical(parse_line("--help", usage = "")$out, character(0))
  expect_identical(parse_line("--bogus", usage = "")$err, "Error: unknown option '--bogus'")
})

malformed <- list(
  list("empty alias", "--a|", "", "--a|"),
  list("a dash alone", "-", "", "-"),
  list("two dashes alone", "", "--", "--"),
  list("unknown arity", "--x:q", "", "--x:q"),
  list("negative arity", "--x:-1", "", "--x:-1"),
  list("arity beyond 32 bits", "--x:99999999999", "", "--x:99999999999"),
  list("empty arity", "--x:", "", "--x:"),
  list("declared twice", "-v", "--verbose|-v", "--verbose|-v"),
  list("declared twice in one text", "a a", "", "a"),
  list("operand of arity 0", "in:0", "", "in:0"),
  list("two unbounded operands", "a:+ b:*", "", "a:+"),
  list("an operand after a remainder", "a:...", "b", "a:..."),
  list("an equals sign in a short name", "-a=b", "", "-a=b"),
  list("an equals sign in a name", "--a=b", "", "--a=b"),
  list("option and operand names mixed", "in|--in", "", "in|--in")
)

test_that("malformed specification texts are reported, without usage", {
  for (case in malformed) {
    got <- parse_line(character(0), case[[2]], case[[3]])
    expect_identical(got$status, 3L, label = case[[1]])
    expect_identical(got$err, paste0("Error: invalid argument specification: ", case[[4]]),
                     label = case[[1]])
    expect_identical(got$out, character(0), label = case[[1]])
  }
})

test_that("a failed parse drops the previous one", {
  parse_line(c("--out", "x"), "--out:1")
  expect_identical(arg_get("--out"), "x")
  parse_line("--bogus", "--out:1")
  expect_false(arg_isInit())
  expect_error(arg_get("--out"), "arg_init()/arg_try() has not been called", fixed = TRUE,
               class = "tolvexArg_not_parsed")
})
