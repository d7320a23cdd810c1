# Hostile input for every exported function and for every .Call routine
# reached through its registered symbol. Each call is either refused with an
# R error naming the argument, or gives its documented result; none crashes,
# and a refused call leaves the previous parse answering exactly as before.
# The rows run in a child process (helper-hostile.R), against this
# reference parse, re-established after every row that replaced it.

reference <- list(
  args = c("-v", "-n", "1", "--out=o.csv", "in.csv", "-n", "2", "more.csv"),
  required = "--out|-o:1 files:+",
  optional = "-v|--verbose -n|--n:1 --ratio:1"
)

# ---- Values of the wrong kind -------------------------------------------------

# Neither text nor a vector of texts.
not_text <- list(
  "NULL" = NULL, "a double" = 1, "an integer" = 1L, "TRUE" = TRUE, "a logical NA" = NA,
  "a complex" = 1i, "a raw" = as.raw(1), "a list" = list("-n"), "a factor" = factor("-n"),
  "a function" = identity
)
# Texts, but not one usable string.
not_one_string <- list(
  "NA_character_" = NA_character_, "character(0)" = character(0),
  "two strings" = c("-n", "-v")
)
# What a query refuses: queries check only that a name is a non-empty
# character vector (an NA, looked up as "NA", or a second element is a
# documented result).
not_a_name <- c(not_text, not_one_string["character(0)"])
not_position <- list(
  "NULL" = NULL, "a string" = "1", "TRUE" = TRUE, "a logical NA" = NA,
  "NA_integer_" = NA_integer_, "NA_real_" = NA_real_, "NaN" = NaN, "Inf" = Inf,
  "-Inf" = -Inf, "a fraction" = 1.5, "2^31" = 2^31, "-2^31" = -2^31,
  "two numbers" = c(1, 2), "numeric(0)" = numeric(0), "a list" = list(1),
  "a factor" = factor(1), "a complex" = 1i, "a raw" = as.raw(1)
)
not_default <- list(
  "NULL" = NULL, "a list" = list(1), "a function" = identity, "two numbers" = c(1, 2),
  "integer(0)" = integer(0)
)

# ---- Exported functions: refused arguments ------------------------------------

# Each exported function with a valid set of arguments, and for each argument
# the values it must refuse.
exported <- list(
  arg_try = list(
    valid = list(args = "-v", required = "", optional = "-v", usage = ""),
    refuse = list(args = not_text,
                  required = c(not_text, not_one_string),
                  optional = c(not_text, not_one_string),
                  # NULL asks for a generated usage line.
                  usage = c(not_text[-1], not_one_string))),
  arg_get = list(valid = list(name = "-n"), refuse = list(name = not_a_name)),
  arg_getPos = list(valid = list(name = "-n", position = 2),
                    refuse = list(name = not_a_name, position = not_position)),
  arg_present = list(valid = list(name = "-n"), refuse = list(name = not_a_name)),
  arg_values = list(valid = list(name = "-n"), refuse = list(name = not_a_name)),
  arg_flag = list(valid = list(name = "-v"), refuse = list(name = not_a_name)),
  arg_count = list(valid = list(name = "-v"), refuse = list(name = not_a_name)),
  arg_int = list(valid = list(name = "-n"),
                 refuse = list(name = not_a_name, default = not_default)),
  arg_num = list(valid = list(name = "-n"),
                 refuse = list(name = not_a_name, default = not_default))
)
exported$arg_init <- exported$arg_try
exported$arg_command <- list(
  valid = list(commands = c(run = "runs"), args = "run", optional = "-v"),
  refuse = list(commands = c(not_text[c("NULL", "a double", "TRUE", "a factor", "a function")],
                             list("unnamed" = "run", "character(0)" = character(0))),
                args = not_text,
                required = c(not_text, not_one_string),
                optional = c(not_text, not_one_string)))

# NULL leaves the field out; anything else must be one string.
not_optional_text <- c(not_text[-1], not_one_string)
not_values <- not_text[c("a list", "a factor", "a function")]
not_groups <- not_text[c("a double", "TRUE", "a logical NA", "a complex", "a raw", "a factor",
                         "a function")]
entry_refusals <- list(
  text = c(not_text, not_one_string), help = not_optional_text, default = not_values,
  choices = not_values, metavar = not_optional_text,
  range = c(not_text[-1], list("reversed" = c(2, 1), "NaN" = c(0, NaN))),
  env = c(not_optional_text, list("empty" = "")), dest = c(not_optional_text, list("empty" = "")),
  required = not_text[names(not_text) != "TRUE"])
exported$arg_option <- list(valid = list(text = "-x:1"), refuse = entry_refusals)
exported$arg_operand <- list(valid = list(text = "x", required = FALSE), refuse = entry_refusals)
exported$arg_parse <- list(
  valid = list(args = character(0)),
  refuse = list(args = not_text, description = not_optional_text, version = not_optional_text,
                usage = not_optional_text, exclusive = not_groups, one_of = not_groups))
exported$arg_source <- list(valid = list(name = "-n"), refuse = list(name = not_a_name))
# Each refused before the script is read or anything written.
exported$arg_run <- list(
  valid = list(script = system.file("DESCRIPTION", package = "tolvexArg"), args = character()),
  refuse = list(script = c(not_text, not_one_string), args = not_text,
                env = c(not_text[-1], list("unnamed" = "x"))))
exported$install_tools <- list(
  valid = list(package = "tolvexArg", dir = file.path(tempdir(), "never-written")),
  refuse = list(package = c(not_text, not_one_string), dir = c(not_text[-1], not_one_string),
                lib.loc = c(not_text[-1], not_one_string["NA_character_"])))
exported$uninstall_tools <- list(
  valid = list(package = "tolvexArg", dir = file.path(tempdir(), "never-written")),
  refuse = list(package = c(not_text, not_one_string), dir = c(not_text[-1], not_one_string)))
exported$arg_stop <- list(valid = list(message = "x"),
                          refuse = list(message = c(not_text, not_one_string)))

refused_exported <- unlist(recursive = FALSE, lapply(names(exported), function(fn) {
  declared <- exported[[fn]]
  unlist(recursive = FALSE, lapply(names(declared$refuse), function(arg) {
    values <- declared$refuse[[arg]]
    lapply(names(values), function(what) {
      row(sprintf("%s() with %s = %s", fn, arg, what),
          call_with(as.name(fn), declared$valid, arg, values[[what]]),
          error = sprintf("`%s`", arg), class = "tolvexArg_arg_error")
    })
  }))
}))
refused_exported <- c(refused_exported, list(
  row("arg_isInit() with an argument", quote(arg_isInit("-v")), error = "unused argument"),
  row("arg_args() with an argument", quote(arg_args("-v")), error = "unused argument"),
  row("arg_list() with an argument", quote(arg_list("-v")), error = "unused argument"),
  row("arg_help() with an argument", quote(arg_help("-v")), error = "unused argument")
))

test_that("every exported function has rows in the hostile table", {
  called <- vapply(refused_exported, function(r) as.character(r$call[[1]]), "")
  expect_identical(setdiff(getNamespaceExports("tolvexArg"), called), character())
})

test_that("exported functions refuse arguments of the wrong kind and keep the parse", {
  results <- run_hostile(refused_exported, reference)
  # What "as before" means: the reference parse answering as it should.
  expect_identical(results[[1]]$before, list(
    ready = TRUE, out = "o.csv", n = c("1", "1", "2", NA), files = c("in.csv", "more.csv"),
    verbose = TRUE, ratio = FALSE, guard = character()
  ))
  expect_hostile(refused_exported, results)
})

# ---- .Call routines: refused arguments -------------------------------------------

refused_calls <- c(
  lapply(names(not_text), function(what) {
    row(paste("parse with args =", what),
        bquote(.Call(C$parse, 1L, .(not_text[[what]]), "", "-v", "")), error = "`args`",
        class = "tolvexArg_arg_error")
  }),
  unlist(recursive = FALSE, lapply(c(spec1 = 5L, spec2 = 6L, message = 7L), function(at) {
    lapply(names(c(not_text, not_one_string[2])), function(what) {
      call <- quote(.Call(C$parse, 1L, "-v", "", "-v", ""))
      call[at] <- list(c(not_text, not_one_string[2])[[what]])
      arg <- c("spec1", "spec2", "message")[at - 4L]
      row(sprintf("parse with %s = %s", arg, what), call, error = sprintf("`%s`", arg),
          class = "tolvexArg_arg_error")
    })
  })),
  list(
    row("parse with args shorter than the count", quote(.Call(C$parse, 2L, "-v", "", "-v", "")),
        error = "`args` must be a character vector of length >= 2", class = "tolvexArg_arg_error"),
    row("parse with a count of the integer maximum",
        quote(.Call(C$parse, .Machine$integer.max, many, "", "rest:*", "")),
        error = "`args` must be a character vector of length >= 2147483647"),
    row("parse with a count one past 10^5 arguments",
        quote(.Call(C$parse, 100001L, many, "", "rest:*", "")),
        error = "`args` must be a character vector of length >= 100001"),
    row("parse with a count given as a string", quote(.Call(C$parse, "3", c("a", "b"), "", "", "")),
        error = "`args` must be a character vector of length >= 3"),
    row("parse with a fractional count past the end",
        quote(.Call(C$parse, 2.9, "a", "", "", "")),
        error = "`args` must be a character vector of length >= 2"),
    row("parse with a count of TRUE and no arguments",
        quote(.Call(C$parse, TRUE, character(), "", "", "")),
        error = "`args` must be a character vector of length >= 1"),
    row("parse with no arguments that are no texts", quote(.Call(C$parse, 0L, NULL, "", "", "")),
        error = "`args`"),
    row("parse with a negative count and arguments that are no texts",
        quote(.Call(C$parse, -1L, 1:3, "", "", "")), error = "`args`"),
    # R's own coercion refuses a raw count before the module does anything.
    row("parse with a raw count", quote(.Call(C$parse, as.raw(1), "-v", "", "-v", "")),
        error = "unimplemented type 'raw' in 'asInteger'"),
    row("getPos with a raw position", quote(.Call(C$getPos, "-n", as.raw(1))),
        error = "unimplemented type 'raw' in 'asInteger'")
  ),
  unlist(recursive = FALSE, lapply(c("get", "present", "getPos"), function(routine) {
    lapply(names(c(not_text, not_one_string[2])), function(what) {
      value <- c(not_text, not_one_string[2])[[what]]
      call <- if (routine == "getPos") bquote(.Call(C$getPos, .(value), 1L))
              else bquote(.Call(C[[.(routine)]], .(value)))
      row(sprintf("%s with name = %s", routine, what), call, error = "`name`",
          class = "tolvexArg_arg_error")
    })
  }))
)

test_that(".Call routines refuse arguments of the wrong kind and keep the parse", {
  expect_hostile(refused_calls, run_hostile(refused_calls, reference))
})

# ---- .Call routines: documented results ----------------------------------------

# The count goes through R's integer coercion. Whatever coerces to NA is
# refused before anything changes: as a negative count it would parse
# nothing and report success.
counts <- list(
  list("negative", -5L, 0), list("the most negative", -.Machine$integer.max, 0),
  list("zero", 0L, 0), list("a fraction", 2.9, 2), list("a string", "2", 2),
  list("TRUE", TRUE, 1), list("a factor, by its code", factor("z"), 1),
  list("two numbers, the first", c(2, 3), 2),
  list("a complex", 2+1i, 2, "imaginary parts discarded in coercion")
)
count_rows <- lapply(counts, function(case) {
  row(paste("parse with a count of", case[[1]]),
      bquote(.Call(C$parse, .(case[[2]]), c("a", "b", "c"), "", "rest:*", "")),
      check = quote(list(result, values_of("rest"))),
      checked = list(0L, c("a", "b", "c")[seq_len(case[[3]])]),
      warning = if (length(case) > 3) case[[4]], state = "replaced")
})
not_count <- list(
  list("NULL", NULL), list("NA", NA), list("NA_integer_", NA_integer_), list("NaN", NaN),
  list("numeric(0)", numeric(0)), list("a list", list(2)),
  list("an unreadable string", "abc", "NAs introduced by coercion"),
  list("huge", 1e10, "NAs introduced by coercion to integer range"),
  list("Inf", Inf, "NAs introduced by coercion to integer range")
)
refused_count_rows <- lapply(not_count, function(case) {
  row(paste("parse refuses a count of", case[[1]]),
      bquote(.Call(C$parse, .(case[[2]]), c("--bogus", "x"), "", "", "")),
      error = "`count`", class = "tolvexArg_arg_error",
      warning = if (length(case) > 2) case[[3]])
})

test_that("a count that coerces to NA is refused and keeps the parse", {
  expect_hostile(refused_count_rows, run_hostile(refused_count_rows, reference))
})

# A position goes through the same coercion: whatever is below 1 or past
# the last value, NA included, answers NA.
positions <- list(
  list("NULL", NULL, NA), list("NA", NA, NA), list("zero", 0L, NA), list("-1", -1L, NA),
  list("the most negative", -.Machine$integer.max, NA),
  list("the integer maximum", .Machine$integer.max, NA),
  list("one past the end", 3L, NA), list("a string", "2", "2"),
  list("an unreadable string", "abc", NA, "NAs introduced by coercion"),
  list("huge", 1e10, NA, "NAs introduced by coercion to integer range"),
  list("a fraction", 2.9, "2"), list("TRUE", TRUE, "1"), list("a list", list(2), NA),
  list("a factor, by its code", factor("9"), "1"), list("two numbers, the first", c(2, 1), "2")
)
position_rows <- lapply(positions, function(case) {
  row(paste("getPos with a position of", case[[1]]),
      bquote(.Call(C$getPos, "-n", .(case[[2]]))), check = quote(result),
      checked = as.character(case[[3]]), warning = if (length(case) > 3) case[[4]])
})

# The R functions' shortcuts answer NULL (FALSE for the texts check) for
# what they do not take, and the R function then takes its general path.
declined <- list(
  quote(A$get(NULL)), quote(A$get(1L)), quote(A$get(character())),
  quote(A$get(latin1("2d e9"))), quote(A$values(list("-n"))),
  quote(A$count(factor("-n"))), quote(A$flag("-v", "no")),
  quote(A$flag("-v", c(TRUE, FALSE))), quote(A$at("-n", NULL)),
  quote(A$at("-n", 1.5)), quote(A$at("-n", NA)), quote(A$at("-n", c(1, 2))),
  quote(A$at("-n", 2^31)), quote(A$at("-n", -Inf)),
  quote(A$at("-n", "1")), quote(A$at(latin1("2d e9"), 1L))
)
shortcut_rows <- c(
  lapply(declined, function(call) {
    row(paste(deparse(call), collapse = ""), call, check = quote(is.null(result)), checked = TRUE)
  }),
  lapply(list(quote(A$texts(1, "", "", NULL)), quote(A$texts("x", "", "", NA)),
              quote(A$texts("x", c("", ""), "", NULL)),
              quote(A$texts(latin1("2d e9"), "", "", NULL))), function(call) {
    row(paste(deparse(call), collapse = ""), call, check = quote(result), checked = FALSE)
  }),
  list(
    row("the shortcuts answer as the routines they stand for",
        quote(list(A$get("-n"), A$values("-n"), A$count("-n"),
                   A$flag("-v", FALSE), A$at("files", 2),
                   A$texts("x", "", "", NULL))),
        check = quote(result),
        checked = list("2", c("1", "2"), 2L, TRUE, "more.csv", TRUE))
  )
)

documented_calls <- c(count_rows, position_rows, shortcut_rows, list(
  row("NA arguments reach the parser as \"NA\"",
      quote(.Call(C$parse, 3L, c(NA, "b", NA), "", "rest:*", "")),
      check = quote(values_of("rest")), checked = c("NA", "b", "NA"), state = "replaced"),
  row("an NA specification text declares the operand \"NA\"",
      quote(.Call(C$parse, 1L, "x", NA_character_, "", "")),
      check = quote(list(result, .Call(C$get, NA_character_), .Call(C$present, "NA"))),
      checked = list(0L, "x", TRUE), state = "replaced"),
  row("an NA second specification text likewise",
      quote(.Call(C$parse, 0L, character(), "", NA_character_, "")),
      check = quote(list(result, .Call(C$present, "NA"))), checked = list(0L, FALSE),
      state = "replaced"),
  row("an NA usage message is shown as \"NA\"",
      quote(.Call(C$parse, 1L, "--bogus", "", "", NA_character_)), check = quote(result),
      checked = 2L, err = c("Error: unknown option '--bogus'", "NA"), state = "dropped"),
  row("extra elements of the texts are ignored",
      quote(.Call(C$parse, 1L, c("x", "y"), c("in", "-q:q"), c("", "-ab"), c("", "more"))),
      check = quote(list(result, values_of("in"))), checked = list(0L, "x"), state = "replaced"),
  row("an NA name is looked up as \"NA\"", quote(.Call(C$get, NA_character_)),
      check = quote(result), checked = NA_character_),
  row("extra elements of a name are ignored",
      quote(list(.Call(C$get, c("-n", "-v")), .Call(C$getPos, c("-n", "x"), 2L),
                 .Call(C$present, c("-v", "--nope")))),
      check = quote(result), checked = list("1", "2", TRUE)),
  row("queries with names nobody declared",
      quote(list(.Call(C$get, "--nope"), .Call(C$getPos, "", 1L), .Call(C$present, "-"))),
      check = quote(result), checked = list(NA_character_, NA_character_, FALSE)),
  row("a negative count after a longer parse reads none of the old table",
      quote(.Call(C$parse, -3L, c("a", "b", "c"), "", "rest:*", "")),
      check = quote(list(result, values_of("rest"))), checked = list(0L, character()),
      state = "replaced")
))

test_that(".Call routines give their documented results for odd arguments", {
  expect_hostile(documented_calls, run_hostile(documented_calls, reference))
})

# ---- Exported functions: documented results --------------------------------------

documented_exported <- c(
  lapply(list(list(0, NA), list(-1, NA), list(-.Machine$integer.max, NA),
              list(.Machine$integer.max, NA), list(1e9, NA), list(3, NA), list(2, "2"),
              list(2L, "2")), function(case) {
    row(paste("arg_getPos() at position", format(case[[1]], scientific = FALSE)),
        bquote(arg_getPos("-n", .(case[[1]]))), check = quote(result),
        checked = as.character(case[[2]]))
  }),
  list(
    row("arg_try() parses NA arguments as \"NA\"",
        quote(arg_try(c(NA, "b", NA), "", "rest:*", "")),
        check = quote(list(result, arg_values("rest"))), checked = list(0L, c("NA", "b", "NA")),
        state = "replaced"),
    row("arg_try() with no arguments", quote(arg_try(character(0), "", "-v rest:*", "")),
        check = quote(list(result, arg_present("-v"), arg_values("rest"))),
        checked = list(0L, FALSE, character()), state = "replaced"),
    row("arg_init() with NA arguments", quote(arg_init(NA_character_, "x", "", "")),
        check = quote(list(result, arg_get("x"))), checked = list(TRUE, "NA"),
        state = "replaced"),
    # Undeclared names are the script's mistake: an error naming the name
    # and the declared one nearest to it.
    row("arg_get() of an undeclared name", quote(arg_get("--outt")),
        raises = "'--outt' is not declared. Did you mean '--out'?"),
    row("arg_values() of an undeclared name", quote(arg_values("--ratoi")),
        raises = "'--ratoi' is not declared. Did you mean '--ratio'?"),
    row("arg_present() of an undeclared name", quote(arg_present("-q")),
        raises = "'-q' is not declared"),
    row("queries look an NA name up as \"NA\"",
        quote(lapply(list(quote(arg_get(NA_character_)), quote(arg_getPos(NA_character_, 1)),
                          quote(arg_present(NA_character_)), quote(arg_values(NA_character_)),
                          quote(arg_flag(NA_character_)), quote(arg_count(NA_character_)),
                          quote(arg_int(NA_character_, default = 7L))),
                     function(call) tryCatch(eval(call), tolvexArg_declaration_error =
                                               conditionMessage))),
        check = quote(unique(result)), checked = list("'NA' is not declared")),
    # Last wins for a repeated option of arity 1: "-n 1 ... -n 2".
    row("queries use the first element of a longer name",
        quote(list(arg_get(c("-n", "-v")), arg_getPos(c("-n", "x"), 2), arg_present(c("-v", "-q")),
                   arg_values(c("files", "x")), arg_int(c("-n", "x")), arg_count(c("-n", "x")))),
        check = quote(result), checked = list("2", "2", TRUE, c("in.csv", "more.csv"), 2L, 2L)),
    # A class on a text or a number changes nothing about it.
    row("classed texts and numbers",
        quote(list(arg_get(structure("-n", class = "tagged")),
                   arg_getPos("-n", structure(1, class = "tagged")))),
        check = quote(result), checked = list("2", "1")),
    row("a classed argument vector",
        quote(arg_try(structure(c("-v", "x"), class = "tagged"), "", "-v rest:*", "")),
        check = quote(list(result, arg_values("rest"))), checked = list(0L, "x"),
        state = "replaced")
  )
)

test_that("exported functions give their documented results for odd arguments", {
  expect_hostile(documented_exported, run_hostile(documented_exported, reference))
})

# ---- Texts in other encodings ----------------------------------------------------

# The functions hand the parser texts in the session's encoding, and the
# module copies those bytes unchanged: a Latin-1 text matches its UTF-8
# spelling, and values come back as valid text equal to what was given.
# Compared as strings and by their encoding marks, not only as bytes.
encodings <- list(
  row("a UTF-8 short option in a cluster takes a UTF-8 value",
      quote(arg_try(c("-v\u00e9", "caf\u00e9"), "", "-v -\u00e9:1", "")),
      check = quote(list(result, arg_present("-v"), arg_get("-\u00e9"),
                         Encoding(arg_get("-\u00e9")))),
      checked = list(0L, TRUE, "caf\u00e9", "unknown"), state = "replaced"),
  row("a UTF-8 long option and operand",
      quote(arg_try(c("--\u00fcber=\u65e5\u672c", "\u00e9t\u00e9"), "", "--\u00fcber:1 \u00e9", "")),
      check = quote(list(arg_get("--\u00fcber"), arg_get("\u00e9"))),
      checked = list("\u65e5\u672c", "\u00e9t\u00e9"), state = "replaced"),
  row("a Latin-1 short option takes a Latin-1 value, which comes back equal and valid",
      quote(arg_try(c(latin1("2d e9"), latin1("63 61 66 e9")), "", latin1("2d 76 20 2d e9 3a 31"), "")),
      check = quote(list(result, identical(arg_get(latin1("2d e9")), latin1("63 61 66 e9")),
                         Encoding(arg_get(latin1("2d e9"))), nchar(arg_get("-\u00e9")))),
      checked = list(0L, TRUE, "unknown", 4L), state = "replaced"),
  row("a Latin-1 cluster splits into characters",
      quote(arg_try(latin1("2d e9 76"), "", latin1("2d e9 20 2d 76"), "")),
      check = quote(list(result, arg_present(latin1("2d e9")), arg_present("-\u00e9"),
                         arg_present("-v"))),
      checked = list(0L, TRUE, TRUE, TRUE), state = "replaced"),
  row("a Latin-1 name matches its UTF-8 spelling, in every query",
      quote(arg_try(c("-\u00e9", "3"), "", latin1("2d e9 3a 31"), "")),
      check = quote(list(result, arg_present(latin1("2d e9")), arg_get(latin1("2d e9")),
                         arg_getPos(latin1("2d e9"), 1), arg_values(latin1("2d e9")),
                         arg_int(latin1("2d e9")))),
      checked = list(0L, TRUE, "3", "3", "3", 3L), state = "replaced"),
  row("arg_list() with Latin-1 declarations",
      quote(arg_try(c(latin1("2d 2d e9 74 e9"), latin1("63 61 66 e9"), "-v"), "",
                    latin1("2d 2d e9 74 e9 3a 31 20 2d 76"), "")),
      check = quote(list(result, arg_list())),
      checked = list(0L, list("\u00e9t\u00e9" = "caf\u00e9", v = TRUE)), state = "replaced"),
  row("bytes that are no UTF-8 at all",
      quote(arg_try(c(rawToChar(as.raw(c(0x2d, 0x80, 0x80))), rawToChar(as.raw(0xff))), "",
                    paste(rawToChar(as.raw(c(0x2d, 0x80))), "x"), "")),
      check = quote(list(result, arg_present(rawToChar(as.raw(c(0x2d, 0x80)))), bytes(arg_get("x")))),
      checked = list(0L, TRUE, list(as.raw(0xff))), state = "replaced"),
  row("an unknown UTF-8 option is reported whole",
      quote(stderr_of(arg_try("-v\u00e9", "", "-v", ""))), check = quote(result),
      checked = "Error: unknown option '-\u00e9'", state = "dropped"),
  row("a single-dash name of two UTF-8 characters matches whole",
      quote(arg_try("-\u00e9\u00e9", "", "-\u00e9\u00e9 -\u00e9", "")),
      check = quote(list(result, arg_present("-\u00e9\u00e9"), arg_present("-\u00e9"))),
      checked = list(0L, TRUE, FALSE), state = "replaced"),
  row("a Latin-1 usage message is written in the session's encoding",
      quote(stderr_of(arg_try("--bogus", "", "", latin1("63 61 66 e9")))), check = quote(result),
      checked = c("Error: unknown option '--bogus'", "caf\u00e9"), state = "dropped"),
  row("a generated usage line from Latin-1 declarations",
      quote(stderr_of(arg_try("--bogus", "", latin1("2d e9")))),
      check = quote(sub("^Usage: \\S+", "Usage: tool", result)),
      checked = c("Error: unknown option '--bogus'", "Usage: tool [-\u00e9]"), state = "dropped"),
  # The routine itself copies bytes as they are.
  row("the parse routine writes a Latin-1 usage message as its bytes",
      quote(bytes(stderr_of(.Call(C$parse, 1L, "--bogus", "", "", latin1("63 61 66 e9"))))),
      check = quote(result),
      checked = list(charToRaw("Error: unknown option '--bogus'"),
                     as.raw(c(0x63, 0x61, 0x66, 0xe9))),
      state = "dropped")
)

test_that("texts in other encodings reach the parser in the session's encoding", {
  skip_if_not(l10n_info()[["UTF-8"]], "the expected texts are written for a UTF-8 session")
  expect_hostile(encodings, run_hostile(encodings, reference))
})

# ---- Size ----------------------------------------------------------------------

megabyte_spec_line <- paste0("Error: invalid argument specification: ", strrep("x", 2^20), ":q")
sizes <- list(
  row("a 1 MB value after its option", quote(arg_try(c("--out", big), "", "--out:1", "")),
      check = quote(list(result, identical(arg_get("--out"), big))), checked = list(0L, TRUE),
      state = "replaced"),
  row("a 1 MB inline value", quote(arg_try(paste0("--out=", big), "", "--out:1", "")),
      check = quote(identical(arg_get("--out"), big)), checked = TRUE, state = "replaced"),
  row("a 1 MB value attached in a cluster", quote(arg_try(paste0("-vo", big), "", "-v -o:1", "")),
      check = quote(identical(arg_get("-o"), big)), checked = TRUE, state = "replaced"),
  row("a 1 MB option name, declared and given",
      quote(arg_try(c(paste0("--", big), "v"), "", paste0("--", big, ":1"), "")),
      check = quote(list(result, arg_get(paste0("--", big)))), checked = list(0L, "v"),
      state = "replaced"),
  row("a 1 MB operand name through the routine",
      quote(.Call(C$parse, 1L, big, big, "", "")),
      check = quote(identical(.Call(C$get, big), big)), checked = TRUE, state = "replaced"),
  row("a 1 MB malformed entry is reported whole",
      quote(arg_try(character(), "", paste0(big, ":q"), "")), check = quote(result),
      checked = 3L, err = megabyte_spec_line, state = "dropped"),
  row("1 MB of white space around an entry",
      quote(arg_try("-v", strrep(" \t\n", 350000), paste0("-v", strrep(" ", 2^20)), "")),
      check = quote(list(result, arg_present("-v"))), checked = list(0L, TRUE),
      state = "replaced"),
  row("a 1 MB usage message", quote(arg_try("--bogus", "", "", big)), check = quote(result),
      checked = 2L, err = c("Error: unknown option '--bogus'", strrep("x", 2^20)),
      state = "dropped"),
  row("a 1 MB unexpected argument is named whole", quote(arg_try(big, "", "", "")),
      check = quote(result), checked = 2L,
      err = paste0("Error: unexpected argument '", strrep("x", 2^20), "'"), state = "dropped"),
  row("1 MB names that nobody declared",
      quote(list(.Call(C$getPos, big, 1L), .Call(C$present, big),
                 tryCatch(arg_get(big), tolvexArg_declaration_error = function(e)
                   nchar(conditionMessage(e))))),
      check = quote(result),
      checked = list(NA_character_, FALSE, as.integer(2^20) + nchar("'' is not declared"))),
  row("10^5 arguments for one operand", quote(arg_try(many, "files:+", "", "")),
      check = quote(list(result, arg_getPos("files", 1e5), arg_getPos("files", 1e5 + 1),
                         identical(arg_values("files"), many))),
      checked = list(0L, "100000", NA_character_, TRUE), state = "replaced"),
  row("10^5 arguments through the routine",
      quote(.Call(C$parse, 1e5, many, "", "rest:*", "")),
      check = quote(list(result, .Call(C$getPos, "rest", 99999L))), checked = list(0L, "99999"),
      state = "replaced"),
  row("10^5 declared options, each given once",
      quote(arg_try(paste0("--o", many, "=", many), "", paste0("--o", many, ":1", collapse = " "), "")),
      check = quote(list(result, arg_get("--o77777"), arg_get("--o100000"),
                         tryCatch(arg_get("--o100001"), tolvexArg_declaration_error =
                                    conditionMessage))),
      checked = list(0L, "77777", "100000",
                     "'--o100001' is not declared. Did you mean '--o10000', '--o10001' or '--o100000'?"),
      state = "replaced"),
  row("one option repeated 5 * 10^4 times",
      quote(arg_try(rep(c("-n", "7"), 5e4), "", "-n:1", "")),
      check = quote(list(result, length(arg_values("-n")), arg_getPos("-n", 5e4))),
      checked = list(0L, 50000L, "7"), state = "replaced"),
  row("a cluster of 10^5 flags", quote(arg_try(paste0("-", strrep("v", 1e5)), "", "-v", "")),
      check = quote(list(result, arg_present("-v"))), checked = list(0L, TRUE),
      state = "replaced"),
  row("10^5 unexpected arguments report the first", quote(arg_try(many, "", "", "")),
      check = quote(result), checked = 2L, err = "Error: unexpected argument '1'",
      state = "dropped"),
  # Spelt out value by value, the generated usage line of such an arity
  # would take gigabytes; the parse must not wait for it.
  row("the largest arity, with a generated usage line",
      quote(arg_try(character(), "", "--many:2147483647 rest:*")),
      check = quote(result), checked = 0L, state = "replaced"),
  row("the largest arity asks for help with a short usage line",
      quote(utils::capture.output(invisible(arg_try("--help", "pair:4", "--many:2147483647")))),
      check = quote(sub("^Usage: \\S+", "Usage: tool", result)),
      checked = "Usage: tool PAIR1 ... PAIR4 [--many VALUE1 ... VALUE2147483647]",
      state = "dropped")
)

test_that("megabyte texts and 10^5 arguments parse and answer in full", {
  expect_hostile(sizes, run_hostile(sizes, reference))
})

# ---- Malformed specification texts -------------------------------------------------

# Every kind of malformed entry: required text, optional text, the entry
# reported. Each goes through every route to the parser.
malformed <- list(
  list("an empty alias", "--a|", ""), list("an empty alias in the middle", "", "a||b"),
  list("no name before the arity", ":1", ""), list("a dash alone", "", "-"),
  list("two dashes alone", "--", ""), list("an unknown arity", "", "--x:q"),
  list("an empty arity", "--x:", ""), list("a negative arity", "", "--x:-1"),
  list("an arity beyond 32 bits", "--x:2147483648", ""), list("a second colon", "", "--x:1:2"),
  list("a name declared in both texts", "-v", "--verbose|-v", "--verbose|-v"),
  list("a name declared twice in one text", "a a", "", "a"),
  list("an operand of arity 0", "", "in:0"),
  list("two unbounded operands", "a:+ b:*", "", "a:+"),
  list("an operand after a remainder", "a:...", "b", "a:..."),
  list("an equals sign in a short name", "", "-a=b"),
  list("an equals sign in a name", "--a=b", ""),
  list("option and operand names mixed", "", "in|--in")
)
routes <- list(
  arg_try = function(req, opt) bquote(arg_try(character(), .(req), .(opt), "")),
  arg_init = function(req, opt) bquote(arg_init(character(), .(req), .(opt), "")),
  .Call = function(req, opt) bquote(.Call(C$parse, 0L, character(), .(req), .(opt), "usage"))
)
malformed_rows <- unlist(recursive = FALSE, lapply(malformed, function(case) {
  entry <- if (length(case) > 3) case[[4]] else paste0(case[[2]], case[[3]])
  line <- paste0("Error: invalid argument specification: ", entry)
  lapply(names(routes), function(route) {
    call <- routes[[route]](case[[2]], case[[3]])
    # arg_init() turns the status into an R error; a failed parse drops the
    # previous one either way.
    if (route == "arg_init")
      row(paste(route, "with", case[[1]]), call, raises = "invalid argument specification",
          err = line, state = "dropped")
    else
      row(paste(route, "with", case[[1]]), call, check = quote(result), checked = 3L,
          err = line, state = "dropped")
  })
}))

test_that("every kind of malformed entry is reported by every route, without usage", {
  expect_hostile(malformed_rows, run_hostile(malformed_rows, reference))
})

# ---- While no parse is in effect ----------------------------------------------------------

guard <- "Error: arg_init()/arg_try() has not been called"
not_parsed <- "arg_init()/arg_try() has not been called"
unparsed <- lapply(list(
  # The guard runs before the routines look at their arguments.
  row(".Call get with a NULL name", quote(.Call(C$get, NULL)), err = guard),
  row(".Call getPos with a raw position", quote(.Call(C$getPos, 1, as.raw(1))), err = guard),
  row(".Call present with a list", quote(.Call(C$present, list())), err = guard),
  # The R functions raise an error of their own instead, before they look
  # at the name; a position is checked first.
  row("arg_values()", quote(arg_values("-n")), raises = not_parsed),
  row("arg_int()", quote(arg_int("-n")), raises = not_parsed),
  row("arg_list()", quote(arg_list()), raises = not_parsed),
  row("arg_count()", quote(arg_count("-n")), raises = not_parsed),
  row("arg_isInit()", quote(arg_isInit()), checked = FALSE),
  row("arg_get() with a NULL name", quote(arg_get(NULL)), raises = not_parsed),
  row("arg_getPos() with a string position", quote(arg_getPos("-n", "1")), error = "`position`"),
  row("the error is classed",
      quote(tryCatch(arg_flag("-v"), tolvexArg_not_parsed = function(e) class(e))),
      checked = c("tolvexArg_not_parsed", "error", "condition"))
), function(r) {
  r$unparsed <- TRUE
  if (is.null(r$error) && is.null(r$raises)) r$check <- quote(result)
  r
})

test_that("while no parse is in effect, routines print the guard line and functions raise", {
  expect_hostile(unparsed, run_hostile(unparsed, reference))
})

# ---- Memory -----------------------------------------------------------------------------

test_that("refused calls leave no memory behind", {
  skip_if_not(file.exists("/proc/self/status"), "no /proc/self/status to read memory from")
  skip_if_not_installed("callr")
  # Each call is refused after it has looked at a 1 MB name or text: a copy
  # made too early and never released would add 1 MB per call.
  growth <- callr::r(function() {
    ns <- asNamespace("tolvexArg")
    big <- strrep("x", 2^20)
    rss <- function() {
      line <- grep("^VmRSS:", readLines("/proc/self/status"), value = TRUE)
      as.numeric(gsub("[^0-9]", "", line)) / 1024
    }
    calls <- list(
      getPos = quote(.Call(ns$C_rarg_getPos, big, as.raw(1))),
      parse = quote(.Call(ns$C_rarg_parse, 2L, big, big, big, big)),
      parse_spec = quote(.Call(ns$C_rarg_parse, 1L, big, big, NULL, big)),
      parse_message = quote(.Call(ns$C_rarg_parse, 1L, big, big, big, 1))
    )
    stopifnot(.Call(ns$C_rarg_parse, 1L, "-v", "", "-v", "") == 0L)
    vapply(calls, function(call) {
      # The first rounds let R's own heap settle.
      for (i in 1:50) try(eval(call), silent = TRUE)
      before <- rss()
      for (i in 1:200) try(eval(call), silent = TRUE)
      rss() - before
    }, 1)
  }, libpath = .libPaths())
  for (call in names(growth))
    expect_lt(growth[[call]], 40, label = paste(call, "growth in MB over 200 refused calls"))
})
