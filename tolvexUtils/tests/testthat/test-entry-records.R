# Entries declared one record each, built into a model in one call, and the
# values of a parse read back into one list.

record <- function(text, operand = FALSE, ...) {
  fields <- list(text = text, operand = operand, help = NULL, default = NULL, choices = NULL,
                 metavar = NULL, range = NULL, closed = TRUE, env = NULL, dest = NULL,
                 required = operand, flag = FALSE, count = FALSE, type = NULL,
                 multiple = FALSE, section = NULL, check = NULL, deprecated = NULL,
                 complete = NULL)
  given <- list(...)
  fields[names(given)] <- given
  fields
}

test_that("the texts, names and placeholders come from the records", {
  declared <- declare_entries(list(
    record("src", TRUE, required = FALSE), record("dest", TRUE), record("-c|--count-file"),
    record("-v|--verbose", flag = TRUE), record("--[no-]color"), record("-q", count = TRUE),
    record("--out", dest = "target", metavar = "PATH"), record("--level", default = 0.5),
    record("--dry-run", default = FALSE)))
  expect_identical(declared[c("required", "optional")], list(
    required = "src:? dest",
    optional = "-c|--count-file:1 -v|--verbose --[no-]color -q --out:1 --level:1 --dry-run"))
  expect_identical(declared$keys, c("src", "dest", "-c", "-v", "--color", "-q", "--out",
                                    "--level", "--dry-run"))
  expect_identical(declared$names, c("src", "dest", "count_file", "verbose", "color", "q",
                                     "target", "level", "dry_run"))
  expect_identical(declared$metavar, c("-c" = "COUNT_FILE", "--out" = "PATH",
                                       "--level" = "LEVEL"))
  # The texts list the required entries first; the page keeps declared order.
  expect_false(declared$reordered)
  expect_true(declare_entries(list(record("-v", flag = TRUE), record("f", TRUE)))$reordered)
})

test_that("records that cannot be declared are refused with the reason", {
  cases <- list(
    list(list(record("-a -b")), "`text` must be one entry, such as '-c|--column:1' or 'files:+', not '-a -b'"),
    list(list(record("files:+")), "arg_option() declares an option, names starting with '-', not 'files:+'"),
    list(list(record("--out:1", TRUE)), "arg_operand() declares an operand, a name without dashes, not '--out:1'"),
    list(list(record("-v:1", flag = TRUE)), "'-v:1' takes a value, so it cannot be `flag = TRUE`"),
    list(list(record("-v", flag = TRUE, check = isTRUE)), "`check` needs an entry that takes values, and '-v' is a flag"),
    list(list(record("--dry-run", flag = TRUE), record("--dry_run", flag = TRUE)),
         "entries '--dry-run' and '--dry_run' both give the name 'dry_run' in the result"),
    list(list(record("rest:...", TRUE), record("x", TRUE)),
         "operand 'rest:...' leaves no way to tell which words belong to the operands after it"),
    list(list(record("host", TRUE, required = FALSE), record("cmd", TRUE), record("rest:...", TRUE)),
         "operand 'host' is optional before a required one, so where the remainder 'rest:...' starts"),
    list(list(record("--command:1")), "entry '--command:1' gives the name 'command' in the result",
         reserved = "command"),
    list(list(record("--json", flag = TRUE), record("--csv", flag = TRUE)),
         "the group 'json' takes a name an entry gives in the result",
         one_of = list(json = c("--json", "--csv")))
  )
  for (case in cases) {
    got <- do.call(declare_entries, c(list(case[[1]]), case[-(1:2)]))
    expect_true(is.character(got) && startsWith(got, case[[2]]), label = case[[2]])
  }
})

test_that("one call reads every value of a checked parse, typed, with the named groups", {
  load_shim()
  declared <- declare_entries(list(
    record("file", TRUE), record("-n|--lines", default = 10L), record("-v", count = TRUE),
    record("-t|--tag", multiple = TRUE), record("--pair:2"), record("--json", flag = TRUE),
    record("--csv", flag = TRUE), record("--token", env = "TLVX_T_RECORD_TOKEN"),
    record("--level", type = "double")),
    one_of = list(format = c("--json", "--csv")))
  parse <- function(args) {
    shim("shim_parse", length(args), args, declared$required, declared$optional, "")
  }
  expect_identical(parse(c("-vv", "-t", "a", "--tag=b", "--pair", "1", "2", "--pair", "3", "4",
                           "--csv", "f.csv")), 0L)
  expect_null(model_check(declared$model))
  expect_identical(model_values(declared$model), list(
    file = "f.csv", lines = 10L, v = 2L, tag = c("a", "b"), pair = c("3", "4"), json = FALSE,
    csv = TRUE, token = NULL, level = NULL, format = "csv"))
  # The names given in place of the model's own.
  expect_identical(model_values(NULL, c("-n" = "n", file = "input")),
                   list(n = 10L, input = "f.csv"))
  # Only a parse checked against the model is read.
  expect_identical(parse("g.csv"), 0L)
  expect_error(model_values(declared$model), "not checked against this model")
})
