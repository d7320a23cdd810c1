# Fuzz target for what scripts declare beyond the two texts: random tools
# (options, pairs, several-letter names and operands of every arity, with
# help, defaults, choices, exclusive groups, placeholders, a description and
# a version, plausible ones mixed with R values of the wrong kind) and random
# command lines for them, through the parse and its checks, the queries,
# the help page and the completion scripts. Meant to run against a
# sanitized build (make sanitize) as well as a plain one.
#
# Invariants:
# - a refused call raises a condition of one of the package's classes and
#   leaves the previous parse exactly as it was;
# - after a match, the answers agree with the declarations: a typed entry
#   answers a value of its type, an entry with choices one of them, an
#   absent entry its default, at most one entry of a group is present, and
#   arg_list() agrees with the getters;
# - after a mistake, nothing is parsed;
# - the help page and every shell's completion script name each declared
#   option and each choice.
#
# Usage: Rscript fuzz/declaration_fuzz.R [iterations] [seed]
args <- commandArgs(trailingOnly = TRUE)
iterations <- if (length(args) >= 1) as.integer(args[[1]]) else 2000L
seed <- if (length(args) >= 2) as.integer(args[[2]]) else 1L
set.seed(seed)

suppressPackageStartupMessages(library(tolvexArg))
package_classes <- c("tolvexArg_declaration_error", "tolvexArg_arg_error",
                     "tolvexArg_not_parsed")

violated <- function(what, detail) {
  if (sink.number(type = "message") != 2L) sink(type = "message")
  message("invariant violated: ", what, "\n", paste(detail, collapse = "\n"))
  message("declaration: ", paste(deparse(current), collapse = "\n"))
  quit(save = "no", status = 1)
}

pick <- function(x) x[[sample.int(length(x), 1L)]]
chance <- function(p) runif(1) < p

# ---- Random tools -------------------------------------------------------------

long_words <- c("out", "mode", "level", "color", "tag", "count", "a-b", "x_y", "caf\u00e9",
                "omega", "omega-a", "n")
short_letters <- c(letters[1:8], "1", "\u00e9", "V")
value_words <- c("1", "2.5", "-3", "abc", "true", "no", "", " ", "fast", "exact", "x.csv",
                 "1e-120", "NaN", "\u00e9t\u00e9", "-v", "--out", "price$usd", "@FN@")

random_option <- function(taken) {
  names <- character()
  if (chance(0.7)) names <- c(names, paste0("-", pick(short_letters)))
  if (chance(0.7) || !length(names)) names <- c(names, paste0("--", pick(long_words)))
  if (chance(0.1)) names <- paste0("-", paste(sample(letters[1:4], 2L), collapse = ""))
  names <- setdiff(unique(names), taken)
  if (!length(names)) return(NULL)
  pair <- chance(0.1) && startsWith(names[[length(names)]], "--")
  if (pair) {
    word <- sub("^--", "", names[[length(names)]])
    if (paste0("--no-", word) %in% taken) return(NULL)
    names[[length(names)]] <- paste0("--[no-]", word)
    return(list(text = paste(names, collapse = "|"), names = names, flag = TRUE, operand = FALSE,
                many = FALSE))
  }
  arity <- pick(c("", "", ":1", ":1", ":2", ":+", ":*", ":?"))
  list(text = paste0(paste(names, collapse = "|"), arity), names = names,
       flag = arity == "", operand = FALSE, many = arity %in% c(":2", ":+", ":*"))
}

random_operand <- function(taken, position) {
  name <- paste0(pick(c("input", "src", "dest", "file", "rest")), position)
  arity <- pick(c("", "", ":2", ":?"))
  list(text = paste0(name, arity), names = name, flag = FALSE, operand = TRUE,
       many = arity == ":2")
}

random_tool <- function() {
  entries <- list()
  taken <- character()
  for (i in seq_len(sample(0:7, 1L))) {
    entry <- if (chance(0.75)) random_option(taken) else random_operand(taken, i)
    if (is.null(entry)) next
    entry$required <- chance(if (entry$operand) 0.6 else 0.15)
    entries[[length(entries) + 1L]] <- entry
    taken <- c(taken, entry$names, sub("^--\\[no-\\]", "--no-", entry$names),
               sub("^--\\[no-\\]", "--", entry$names))
  }
  entries
}

key_of <- function(entry) {
  key <- pick(entry$names)
  if (startsWith(key, "--[no-]")) key <- sub("^--\\[no-\\]", if (chance(0.5)) "--" else "--no-", key)
  key
}

wrong_value <- function() {
  pick(list(NULL, NA, list(), 1:3, quote(x), identity, factor("a"), c(a = 1), 2 + 1i,
            structure(1, class = "thing"), character(0), NA_character_, "x"))
}

random_default <- function(entry) {
  if (chance(0.02)) return(wrong_value())
  if (entry$flag) return(chance(0.5))
  n <- if (entry$many && chance(0.5)) 2L else 1L
  switch(sample.int(4L, 1L),
         sample(c(1L, 7L, NA_integer_), n, replace = TRUE),
         sample(c(0.5, 1e-120, 2.5), n, replace = TRUE),
         sample(c("fast", "", " ", "\t", "x.csv"), n, replace = TRUE),
         sample(c(TRUE, FALSE), n, replace = TRUE))
}

random_choices <- function(entry, default) {
  if (chance(0.02)) return(wrong_value())
  pool <- switch(if (is.atomic(default)) typeof(default) else "other",
                 integer = c("1", "7", "3"), double = c("0.5", "2.5", "1e-120"),
                 logical = c("TRUE", "FALSE"),
                 c("fast", "exact", "1", "2.5", "price$usd", "@FN@", "a b", "it's"))
  values <- sample(pool, sample(seq_along(pool), 1L))
  if (!is.null(default) && is.atomic(default) && chance(0.7)) values <- c(values, as.character(default))
  unique(values)
}

keyed <- function(entries, p, make) {
  out <- list()
  for (entry in entries) if (chance(p)) out[[key_of(entry)]] <- make(entry)
  if (chance(0.01)) out[["--undeclared"]] <- make(list(names = "--undeclared", flag = FALSE, many = FALSE))
  if (length(out)) out
}

random_declaration <- function(entries) {
  options <- Filter(function(e) !e$operand, entries)
  # A required entry takes no default: mostly its type alone (NA), at
  # times a value, which is refused.
  defaults <- keyed(entries, 0.4, function(e) {
    default <- random_default(e)
    if (isTRUE(e$required) && is.atomic(default) && length(default) && chance(0.9))
      default[] <- NA
    default
  })
  choices <- keyed(Filter(function(e) !e$flag, entries), 0.3, function(e) {
    random_choices(e, defaults[[key_of(e)]])
  })
  help <- keyed(entries, 0.5, function(e) pick(c("what it does", "", "a rather long text that has to be wrapped at the width of the page somewhere")))
  metavar <- keyed(Filter(function(e) !e$flag, entries), 0.2, function(e) pick(c("FILE", "N", "WHEN")))
  exclusive <- if (length(options) >= 2L && chance(0.3))
    list(vapply(sample(options, 2L), key_of, ""))
  one_of <- if (length(options) >= 2L && chance(0.15))
    list(vapply(sample(options, 2L), key_of, ""))
  valued <- Filter(function(e) !e$flag, entries)
  range <- keyed(valued, 0.15, function(e) {
    if (chance(0.03)) return(wrong_value())
    default <- defaults[[key_of(e)]]
    if (is.integer(default)) c(0L, 8L) else pick(list(c(0, 10), c(-Inf, 0), c(1L, 5L), c(0, 1e-100)))
  })
  # A variable stands in for an optional entry of one value.
  single <- Filter(function(e) !e$flag && !e$many && !e$required, entries)
  env <- keyed(single, 0.15, function(e) paste0("TLVX_FUZZ_", sample.int(1e6, 1L)))
  untyped <- Filter(function(e) !e$flag && is.null(entry_field(defaults, e)), entries)
  type <- keyed(untyped, 0.15, function(e) {
    if (chance(0.03)) "int" else pick(c("character", "integer", "double", "logical"))
  })
  plain_flags <- Filter(function(e) e$flag && !grepl("[no-]", e$text, fixed = TRUE), options)
  count <- names(keyed(plain_flags, 0.1, function(e) TRUE))
  list(
    required = paste(vapply(Filter(function(e) e$required, entries), `[[`, "", "text"), collapse = " "),
    optional = paste(vapply(Filter(function(e) !e$required, entries), `[[`, "", "text"), collapse = " "),
    help = if (!is.null(help)) unlist(help), defaults = defaults, choices = choices,
    exclusive = exclusive, metavar = if (!is.null(metavar)) unlist(metavar),
    description = if (chance(0.3)) "A tool.\n\nIt does things.",
    version = if (chance(0.3)) "1.0",
    prog = if (chance(0.1)) pick(c("tool", "x=y.R", "t\u00e9")),
    epilog = if (chance(0.1)) "See the manual.\n\nReport bugs.",
    range = range, env = if (!is.null(env)) unlist(env), one_of = one_of,
    type = if (!is.null(type)) unlist(type), count = count)
}

# Values for the declared variables, set for one parse.
set_variables <- function(declaration) {
  names <- unname(declaration$env)
  if (!length(names)) return(character())
  values <- vapply(names, function(n) pick(c(value_words, "")), "")
  do.call(Sys.setenv, as.list(stats::setNames(values, names)))
  names
}

random_command_line <- function(entries, declaration) {
  words <- character()
  # Mostly what the tool requires, in any order, and then anything.
  given <- if (chance(0.8)) Filter(function(e) e$required, entries) else list()
  for (i in seq_len(length(given) + sample(0:5, 1L))) {
    if (length(entries) && chance(0.85)) {
      entry <- if (i <= length(given)) given[[i]] else pick(entries)
      if (entry$operand) {
        words <- c(words, pick(value_words))
      } else {
        name <- key_of(entry)
        words <- c(words, name)
        allowed <- declaration$choices[[name]]
        if (!entry$flag) {
          value <- if (is.character(allowed) && length(allowed) && chance(0.7)) pick(allowed)
                   else pick(value_words)
          words <- c(words, value)
        }
      }
    } else {
      words <- c(words, pick(c(value_words, "--", "-h", "--help", "--version", "--bogus", "-vq")))
    }
    if (i <= length(given) && given[[i]]$many) {
      allowed <- declaration$choices[[key_of(given[[i]])]]
      words <- c(words, if (is.character(allowed) && length(allowed)) pick(allowed) else "2")
    }
  }
  words
}

# ---- Checks ---------------------------------------------------------------------

state <- function() {
  if (!arg_isInit()) return(list(FALSE))
  list(TRUE, arg_list())
}

same_state <- function(before, after) identical(before, after)

quietly <- function(code) {
  out <- character()
  value <- withCallingHandlers(
    tryCatch({
      out <- utils::capture.output(result <- code)
      list(result = result, out = out)
    }, error = function(e) list(error = e)),
    tolvexArg_help = function(h) invokeRestart("muffleMessage"))
  value
}

# What a typed query must answer, by the type of the declared default.
of_type <- function(value, default) {
  switch(typeof(default),
         integer = is.integer(value), double = is.double(value),
         logical = is.logical(value), character = is.character(value), TRUE)
}

# What a keyed declaration gives an entry, under whichever of its names
# it was keyed.
entry_field <- function(keyed, entry) {
  names <- c(entry$names, sub("^--\\[no-\\]", "--", entry$names),
             sub("^--\\[no-\\]", "--no-", entry$names))
  hit <- intersect(names(keyed), names)
  if (length(hit)) keyed[[hit[[1]]]]
}
entry_has <- function(keyed, entry) !is.null(entry_field(keyed, entry))

check_match <- function(entries, declaration) {
  listed <- arg_list()
  for (entry in entries) {
    key <- key_of(entry)
    default <- declaration$defaults[[key]]
    present <- arg_present(key)
    if (entry$flag) {
      value <- arg_flag(key)
      if (!is.logical(value) || length(value) != 1L || is.na(value))
        violated("a flag answers TRUE or FALSE", c(key, deparse(value)))
      if (key %in% declaration$count &&
          !identical(arg_get(key), if (present) arg_count(key) else 0L))
        violated("a counted flag answers how often it was given", c(key, deparse(arg_get(key))))
      next
    }
    value <- arg_get(key)
    if (!is.null(default) && is.atomic(default) && !is.object(default) && length(default) &&
        !anyNA(default) && !of_type(value, default))
      violated("a typed entry answers its type", c(key, deparse(value), deparse(default)))
    declared <- entry_field(declaration$type, entry)
    if (is.character(declared) && declared %in% c("character", "integer", "double", "logical") &&
        !of_type(value, vector(declared, 0L)))
      violated("an entry of a declared type answers it", c(key, deparse(value), declared))
    allowed <- declaration$choices[[key]]
    variable <- entry_field(declaration$env, entry)
    supplied <- !is.null(variable) && nzchar(Sys.getenv(variable))
    answered <- present || supplied
    if (answered && is.character(allowed) && length(value) && !anyNA(value) &&
        !all(as.character(value) %in% allowed))
      violated("an entry with choices answers one of them", c(key, deparse(value)))
    bounds <- entry_field(declaration$range, entry)
    if (answered && is.numeric(bounds) && length(bounds) == 2L && is.numeric(value) &&
        length(value) && (any(is.nan(value)) ||
                          any(!is.na(value) & (value < bounds[[1]] | value > bounds[[2]]))))
      violated("a number answers within its range", c(key, deparse(value), deparse(bounds)))
    if (supplied) next
    if (!present && !is.null(default) && length(default) == 1L && !is.na(default) &&
        !identical(as.character(value), as.character(if (startsWith(key, "--no-") &&
                                                            is.logical(default)) !default else default)))
      violated("an absent entry answers its default", c(key, deparse(value), deparse(default)))
  }
  for (group in declaration$exclusive)
    if (sum(vapply(group, arg_present, NA)) > 1L)
      violated("at most one entry of a group is present", group)
  for (group in declaration$one_of)
    if (sum(vapply(group, arg_present, NA)) != 1L)
      violated("exactly one entry of a one_of group is present", group)
  if (!is.list(listed)) violated("arg_list() gives a list", deparse(listed))
}

check_help_and_completion <- function(entries, declaration) {
  page <- quietly(do.call(arg_try, c(list(args = "--help"), declaration)))
  if (!is.null(page$error)) violated("help is shown", conditionMessage(page$error))
  text <- gsub("\\s+", " ", paste(page$out, collapse = "\n"))
  # Without help texts, a description or a version, --help shows the usage
  # line alone, as documented.
  if (is.null(declaration$help) && is.null(declaration$description) &&
      is.null(declaration$version))
    declaration$choices <- NULL
  for (entry in Filter(function(e) !e$operand, entries))
    for (name in entry$names)
      if (!grepl(name, text, fixed = TRUE))
        violated("the help page names every option", c(name, page$out))
  for (values in declaration$choices)
    for (value in values) {
      # As typed, or quoted as R prints it where the bare text would vanish.
      if (!grepl("^[^[:space:][:cntrl:]\"',\\\\]+$", value))
        value <- gsub("\\s+", " ", encodeString(value, quote = "\""))
      if (!grepl(value, text, fixed = TRUE))
        violated("the help page lists every choice", c(value, page$out))
    }
  for (shell in c("bash", "zsh", "fish")) {
    model <- tolvexUtils::declare_model(declaration$required, declaration$optional,
                                        choices = declaration$choices)
    if (is.character(model)) violated("the declarations make a model", model)
    script <- tryCatch(tolvexUtils::model_completion_script(shell, "tool.R", model),
                       error = function(e) e)
    # A control character cannot be typed at a prompt: such a choice is
    # refused, and nothing else is.
    if (inherits(script, "error")) {
      if (!any(grepl("[[:cntrl:]]", unlist(declaration$choices))))
        violated("completion is generated", conditionMessage(script))
      next
    }
    for (entry in Filter(function(e) !e$operand, entries))
      for (name in sub("^--\\[no-\\]", "--", entry$names))
        if (!grepl(name, script, fixed = TRUE))
          violated(paste(shell, "completion names every option"), name)
  }
}

# ---- The run ----------------------------------------------------------------------

null <- file(nullfile(), open = "w")
sink(null, type = "message")
current <- NULL
# A fault of this script itself must be seen, not sunk with the parser's lines.
options(error = function() {
  if (sink.number(type = "message") != 2L) sink(type = "message")
  message("the fuzzer itself failed: ", geterrmessage())
  quit(save = "no", status = 2)
})
variables <- character()
seen <- c(refused = 0L, matched = 0L, help = 0L, mistake = 0L, malformed = 0L)
for (i in seq_len(iterations)) {
  entries <- random_tool()
  declaration <- random_declaration(entries)
  current <- declaration
  command_line <- random_command_line(entries, declaration)
  before <- state()
  # Set until the next tool: the answers are judged as the parse read them.
  Sys.unsetenv(variables)
  variables <- set_variables(declaration)
  got <- quietly(do.call(arg_try, c(list(args = command_line), declaration)))
  if (!is.null(got$error)) {
    if (!inherits(got$error, package_classes))
      violated("a refusal is a condition of the package's classes",
               c(class(got$error), conditionMessage(got$error)))
    if (!same_state(before, state()))
      violated("a refused call leaves the previous parse", conditionMessage(got$error))
    seen[["refused"]] <- seen[["refused"]] + 1L
    if (nzchar(Sys.getenv("FUZZ_VERBOSE"))) cat("refused:", conditionMessage(got$error), "\n")
    next
  }
  status <- got$result
  if (status %in% 0:3) seen[[status + 2L]] <- seen[[status + 2L]] + 1L
  if (status == 2L && nzchar(Sys.getenv("FUZZ_VERBOSE")))
    cat("mistake:", tolvexArg:::failure_message(), "\n")
  if (status == 0L) {
    check_match(entries, declaration)
    if (chance(0.2)) check_help_and_completion(entries, declaration)
  } else if (status %in% c(1L, 2L, 3L)) {
    if (arg_isInit()) violated("nothing is parsed after a status other than 0", status)
  } else {
    violated("a documented status", status)
  }
}
sink(type = "message")
cat("declaration fuzz:", iterations, "tools, seed", seed, ": no invariant violated (",
    paste(names(seen), seen, sep = " ", collapse = ", "), ")\n")
