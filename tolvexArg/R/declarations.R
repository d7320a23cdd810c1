# What a script declares beyond the two texts: descriptions, typed defaults,
# choices, exclusive groups, placeholders, a description, a version, the
# program's name and text after the options.
# Read once per set of declarations (scripts and tests parse the same ones
# in loops), then checked against the values of every parse.

# `key`: the arguments of read_declaration() in a list. The same
# declarations as last time, as identical() compares them, are not read
# again.
declaration <- function(key) {
  if (identical(parsed$decl_key, key)) return(parsed$decl_read)
  decl <- do.call(read_declaration, key)
  parsed$decl_key <- key
  parsed$decl_read <- decl
  decl
}

read_declaration <- function(required, optional, help, defaults, choices, exclusive,
                             metavar, description, version, prog = NULL, epilog = NULL,
                             range = NULL, env = NULL, one_of = NULL) {
  check_named(help, "help", "a named character vector", is.character)
  check_named(defaults, "defaults", "a named list", is.list)
  check_named(choices, "choices", "a named list", is.list)
  check_named(metavar, "metavar", "a named character vector", is.character)
  check_named(range, "range", "a named list", is.list)
  check_named(env, "env", "a named character vector", is.character)
  check_groups(exclusive, "exclusive")
  check_groups(one_of, "one_of")
  if (!is.null(description)) check_string(description)
  if (!is.null(version)) check_string(version)
  if (!is.null(prog)) check_prog(prog)
  if (!is.null(epilog)) check_string(epilog)

  entries <- tryCatch(declared_entries(required, optional), error = function(e) NULL)
  # Malformed texts: the parser reports them (status 3), and the keys of the
  # other declarations cannot be judged against them.
  malformed <- is.null(entries)
  if (malformed) {
    entries <- declared_entries("", "")
    help <- defaults <- choices <- exclusive <- metavar <- range <- env <- one_of <- NULL
  }
  count <- length(entries$names)
  aliases <- entry_names(entries$names)
  pair <- which(entries$negatable)
  aliases[pair] <- lapply(aliases[pair], expand_pair)
  index <- list2env(named(as.list(rep.int(seq_len(count), lengths(aliases))),
                          unlist(aliases, use.names = FALSE)),
                    new.env(parent = emptyenv(), size = 2L * count))
  flag <- !entries$operand & entries$least == 0L & !entries$unbounded & !entries$optional_value

  decl <- list(
    required = required, optional = optional, entries = entries, aliases = aliases,
    index = index, flag = flag, operand = entries$operand,
    query = vapply(aliases, `[[`, "", 1L),
    kind = ifelse(entries$operand, "argument", "option"),
    type = rep(NA_character_, count), default = vector("list", count),
    choices = vector("list", count), help = rep(NA_character_, count),
    metavar = rep(NA_character_, count), exclusive = list(), one_of = list(),
    range = vector("list", count), env = rep(NA_character_, count),
    description = description, version = version, epilog = epilog,
    page = !is.null(help) || !is.null(description) || !is.null(version) || !is.null(epilog),
    prog = if (is.null(prog)) script_prog() else prog
  )
  ids <- declared_ids(decl, names(help), "help")
  decl$help[ids] <- unname(help)
  ids <- declared_ids(decl, names(metavar), "metavar")
  decl$metavar[ids] <- unname(metavar)
  # Filled in vectors of their own: changing an element of `decl` in a loop
  # would copy the whole vector each time, which made long declarations
  # slow to read.
  ids <- declared_ids(decl, names(defaults), "defaults")
  if (length(ids)) {
    keys <- names(defaults)
    decl$type[ids] <- default_types(defaults, keys, decl, ids)
    values <- defaults
    names(values) <- NULL
    inner <- which(lengths(lapply(values, names)) > 0L)
    values[inner] <- lapply(values[inner], unname)
    # A pair's default is that of its positive name.
    negated <- which(startsWith(keys, "--no-") & decl$entries$negatable[ids])
    for (k in negated)
      if (negated_key(decl, ids[[k]], keys[[k]])) values[[k]] <- !values[[k]]
    absent <- is.na(values)
    many <- which(lengths(values) > 1L)
    absent[many] <- vapply(values[many], function(v) all(is.na(v)), NA)
    decl$default[ids[!absent]] <- values[!absent]
  }
  # Before the choices: a range without a default declares a number type,
  # which the choices are then read as.
  ids <- declared_ids(decl, names(range), "range")
  for (k in seq_along(ids)) {
    i <- ids[[k]]
    decl$range[[i]] <- allowed_range(range[[k]], names(range)[[k]], decl, i)
    if (is.na(decl$type[[i]])) decl$type[[i]] <- typeof(range[[k]])
  }
  ids <- declared_ids(decl, names(choices), "choices")
  allowed <- decl$choices
  for (k in seq_along(ids))
    allowed[ids[[k]]] <- list(allowed_values(choices[[k]], names(choices)[[k]], decl, ids[[k]]))
  decl$choices <- allowed
  ids <- declared_ids(decl, names(env), "env")
  for (k in seq_along(ids))
    decl$env[[ids[[k]]]] <- env_variable(env[[k]], names(env)[[k]], decl, ids[[k]])
  for (group in exclusive)
    decl$exclusive[[length(decl$exclusive) + 1L]] <-
      list(names = group, ids = declared_ids(decl, group, "exclusive"))
  for (group in one_of)
    decl$one_of[[length(decl$one_of) + 1L]] <-
      list(names = group, ids = declared_ids(decl, group, "one_of"))
  # Queries of untyped entries answer as without declarations; the typed
  # ones are looked up by any of their names, with what they answer when
  # absent made once.
  typed_ids <- which(!is.na(decl$type))
  records <- typed_records(decl, typed_ids)
  decl$typed <- list2env(named(rep.int(records, lengths(aliases[typed_ids])),
                               unlist(aliases[typed_ids], use.names = FALSE)),
                         new.env(parent = emptyenv()))
  decl$checked <- which(!is.na(decl$type) & decl$type != "character" |
                          !vapply(decl$choices, is.null, NA))
  # What the native check takes (names, types, choices, groups), made once.
  decl$checks <- list(
    decl$query[decl$checked],
    # as.character(): ifelse() gives a logical(0) when nothing is checked.
    as.character(ifelse(is.na(decl$type[decl$checked]), "character", decl$type[decl$checked])),
    decl$choices[decl$checked],
    # A group of which one is required allows no more than one either: the
    # native check finds two given in both kinds of group.
    lapply(c(decl$exclusive, decl$one_of), function(group) decl$query[group$ids])
  )
  decl$ranged <- which(!vapply(decl$range, is.null, NA))
  decl$from_env <- which(!is.na(decl$env))
  usage <- usage_pieces_of(decl)
  decl$usage_pieces <- usage$pieces
  decl$usage_operand <- usage$operand
  decl$usage_line <- paste(c("Usage:", decl$prog, decl$usage_pieces), collapse = " ")
  decl
}

# What a typed entry answers with, one record each; made with .mapply(list)
# rather than a function per entry, since declarations may be long.
typed_records <- function(decl, ids) {
  default <- decl$default[ids]
  type <- decl$type[ids]
  absent <- list(integer = NA_integer_, double = NA_real_, logical = NA,
                 character = NA_character_)[type]
  given <- which(!vapply(default, is.null, NA))
  absent[given] <- lapply(default[given], `[[`, 1L)
  names(absent) <- NULL
  .mapply(list, list(type = type, flag = decl$flag[ids], default = default,
                     absent = absent), NULL)
}

check_named <- function(x, arg, expected, is_kind) {
  if (is.null(x)) return(invisible())
  names <- names(x)
  if (!is_kind(x) || is.object(x) || (length(x) && (is.null(names) || anyNA(names) ||
                                                  any(!nzchar(names)))))
    stop_arg(arg, expected, x)
  if (anyDuplicated(names))
    stop_declaration(sprintf("`%s` names '%s' twice", arg, names[anyDuplicated(names)]))
}

check_groups <- function(groups, arg) {
  if (is.null(groups)) return(invisible())
  if (!(is.list(groups) && !is.object(groups) && all(vapply(groups, is.character, NA))))
    stop_arg(arg, "a list of character vectors", groups)
  for (group in groups)
    if (length(group) < 2L || anyNA(group))
      stop_declaration(sprintf("each group of `%s` must name at least two entries", arg))
}

# The "--no-" name of a "--[no-]word" pair, as opposed to a declared name.
negated_key <- function(decl, i, key) {
  startsWith(key, "--no-") && decl$entries$negatable[[i]] &&
    !key %in% entry_names(decl$entries$names[[i]])[[1L]]
}

# The names of each entry ("-o|--out" gives "-o", "--out"). Names are
# split and measured as bytes: the parser takes any bytes, text in the
# session's encoding or not.
entry_names <- function(names) strsplit(names, "|", fixed = TRUE, useBytes = TRUE)

# "--[no-]grid" answers to "--grid" and "--no-grid".
expand_pair <- function(aliases) {
  pair <- startsWith(aliases, "--[no-]")
  if (!any(pair)) return(aliases)
  word <- sub("^--\\[no-\\]", "", aliases[pair], useBytes = TRUE)
  c(aliases[!pair], paste0("--", word), paste0("--no-", word))
}

# The entry each key names, in one lookup for all of them.
entry_ids <- function(decl, keys, what) {
  if (!length(keys)) return(integer())
  ids <- rep.int(NA_integer_, length(keys))
  named_key <- nzchar(keys)
  ids[named_key] <- unlist(mget(keys[named_key], envir = decl$index,
                                ifnotfound = list(NA_integer_)), use.names = FALSE)
  if (anyNA(ids)) {
    key <- keys[[which(is.na(ids))[[1L]]]]
    stop_declaration(sprintf("`%s` names '%s', which is not declared%s", what, key,
                             did_you_mean(key, decl$required, decl$optional)))
  }
  ids
}

# As entry_ids(), refusing two keys for one entry.
declared_ids <- function(decl, keys, what) {
  ids <- entry_ids(decl, keys, what)
  twice <- anyDuplicated(ids)
  if (twice)
    stop_declaration(sprintf("`%s` names one entry twice: '%s' and '%s'", what,
                             keys[[match(ids[[twice]], ids)]], keys[[twice]]))
  ids
}

value_types <- c("integer", "double", "character", "logical")

# The type of each default, the checks of default_type() made at once for
# all of them; the first that fails is reported by default_type().
default_types <- function(values, keys, decl, ids) {
  kind <- vapply(values, typeof, "", USE.NAMES = FALSE)
  kind[vapply(values, is.object, NA)] <- "other"
  count <- lengths(values)
  flag <- decl$flag[ids]
  many <- !flag & (decl$entries$unbounded[ids] | decl$entries$least[ids] > 1L)
  fits <- kind %in% value_types & (count == 1L | many & count > 1L) &
    !(flag & !(kind == "logical" & count == 1L))
  if (!all(fits)) {
    k <- which(!fits)[[1L]]
    default_type(values[[k]], keys[[k]], decl, ids[[k]])
  }
  kind
}

default_type <- function(value, key, decl, i) {
  kind <- if (is.atomic(value) && !is.object(value)) typeof(value) else "other"
  many <- !decl$flag[[i]] && (decl$entries$unbounded[[i]] || decl$entries$least[[i]] > 1L)
  fits <- kind %in% value_types && (length(value) == 1L || many && length(value) > 1L)
  if (decl$flag[[i]] && !(kind == "logical" && length(value) == 1L))
    stop_declaration(sprintf("the default of '%s' must be TRUE or FALSE: it takes no value",
                             key))
  if (!fits)
    stop_declaration(sprintf(paste(
      "the default of '%s' must be %s integer, double, character or logical value,",
      "not %s"), key, if (many) "an" else "one", describe_value(value)))
  kind
}

allowed_values <- function(values, key, decl, i) {
  if (decl$flag[[i]])
    stop_declaration(sprintf("`choices` names '%s', which takes no value", key))
  if (!is.atomic(values) || is.object(values) || !length(values) || anyNA(values))
    stop_declaration(sprintf("the choices of '%s' must be a vector of values without NA",
                             key))
  type <- decl$type[[i]]
  if (!is.na(type) && type != "character") {
    converted <- convert_text(as.character(values), type)
    if (any(unconverted(converted)))
      stop_declaration(sprintf("the choices of '%s' must be %s values", key, type))
  }
  default <- decl$default[[i]]
  if (!is.null(default) && !all(as.character(default) %in% as.character(values)))
    stop_declaration(sprintf("the default of '%s' is not one of its choices", key))
  as.character(values)
}

# Two numbers, the lower first; infinite bounds leave a side open.
allowed_range <- function(range, key, decl, i) {
  if (decl$flag[[i]])
    stop_declaration(sprintf("`range` names '%s', which takes no value", key))
  if (!(is.numeric(range) && !is.object(range) && length(range) == 2L && !anyNA(range) &&
        range[[1L]] <= range[[2L]]))
    stop_declaration(sprintf("the range of '%s' must be two numbers, the lower one first",
                             key))
  type <- decl$type[[i]]
  if (!is.na(type) && !type %in% c("integer", "double"))
    stop_declaration(sprintf("the range of '%s' needs a number, but its default is %s",
                             key, type))
  default <- decl$default[[i]]
  if (!is.null(default) && any(!is.na(default) & (default < range[[1L]] |
                                                    default > range[[2L]])))
    stop_declaration(sprintf("the default of '%s' is not %s", key, between_text(range)))
  range
}

between_text <- function(range) {
  sprintf("between %s and %s", format(range[[1L]]), format(range[[2L]]))
}

# A variable gives one text: entries that take several values at once, or
# the rest of the command line, cannot be given one.
env_variable <- function(name, key, decl, i) {
  if (is.na(name) || !nzchar(name) || grepl("=", name, fixed = TRUE))
    stop_declaration(sprintf("the variable of '%s' must be a name without '=', not '%s'",
                             key, name))
  entries <- decl$entries
  if (entries$remainder[[i]] || (!entries$unbounded[[i]] && entries$least[[i]] > 1L))
    stop_declaration(sprintf("`env` names '%s', which does not take one value", key))
  # The parser refuses a command line without a required entry before any
  # variable could stand in for it.
  if (entries$required[[i]])
    stop_declaration(sprintf("`env` names '%s', which is required: declare it optional",
                             key))
  name
}

# ---- At parse time ---------------------------------------------------------------

expects <- c(integer = "an integer", double = "a number", logical = "true or false")

# The first value that does not convert or is not among the choices, in
# declared order, then the first group with two of its entries given, then
# the first value out of its range, then the first group of which one is
# required and none given; NULL when all is well.
check_values <- function(decl) {
  checks <- decl$checks
  found <- check_parsed(checks[[1L]], checks[[2L]], checks[[3L]], checks[[4L]])
  if (!is.null(found)) return(found_problem(decl, found))
  for (i in decl$ranged) {
    problem <- range_problem(decl, i)
    if (!is.null(problem)) return(problem)
  }
  for (group in decl$one_of)
    if (!any(parsed_counts(decl$query[group$ids]) > 0L))
      return(sprintf("one of %s is required", paste0("'", group$names, "'", collapse = ", ")))
  NULL
}

found_problem <- function(decl, found) {
  if (found[[1L]] == 3L) {
    group <- c(decl$exclusive, decl$one_of)[[found[[2L]]]]
    given <- vapply(found[3:4], function(k) {
      given_form(decl, group$ids[[k]], group$names[[k]])
    }, "")
    return(sprintf("options '%s' and '%s' cannot be used together", given[[1L]], given[[2L]]))
  }
  i <- decl$checked[[found[[2L]]]]
  value <- parsed_at(decl$query[[i]], found[[3L]])
  shown <- shown_name(decl, i, found[[3L]])
  if (found[[1L]] == 1L)
    return(sprintf("%s '%s' expects %s, not '%s'", decl$kind[[i]], shown,
                   expects[[decl$type[[i]]]], value))
  sprintf("%s '%s' must be one of %s, not '%s'", decl$kind[[i]], shown,
          paste0("'", decl$choices[[i]], "'", collapse = ", "), value)
}

# Named as the parser names it: as the user typed it, or an operand by its
# first declared name.
shown_name <- function(decl, i, position) {
  shown <- parsed_typed_name(decl$query[[i]], position)
  if (is.na(shown)) decl$query[[i]] else shown
}

# The values have converted by now; NaN is in no range.
range_problem <- function(decl, i) {
  texts <- parsed_values(decl$query[[i]])
  range <- decl$range[[i]]
  outside <- which(out_of_range(convert_text(texts, decl$type[[i]]), range))
  if (!length(outside)) return(NULL)
  at <- outside[[1L]]
  sprintf("%s '%s' must be %s, not '%s'", decl$kind[[i]], shown_name(decl, i, at),
          between_text(range), texts[[at]])
}

out_of_range <- function(x, range) is.na(x) | x < range[[1L]] | x > range[[2L]]

# What the environment gives the entries that the command line does not:
# each variable read once per parse and checked as a command-line value,
# kept in a table by every alias for the queries. `problem` names the
# variable when a value is refused.
env_values <- function(decl) {
  table <- NULL
  for (i in decl$from_env) {
    query <- decl$query[[i]]
    if (parsed_count(query) > 0L) next
    variable <- decl$env[[i]]
    text <- Sys.getenv(variable)
    if (!nzchar(text)) next
    type <- if (decl$flag[[i]]) "logical" else if (is.na(decl$type[[i]])) "character" else
      decl$type[[i]]
    value <- convert_text(text, type)
    problem <- value_problem(decl, i, text, value, type)
    if (!is.null(problem))
      return(list(problem = sprintf("environment variable '%s' of %s '%s' %s", variable,
                                    decl$kind[[i]], query, problem)))
    if (is.null(table)) table <- new.env(parent = emptyenv())
    supplied <- list(text = text, value = value)
    for (alias in decl$aliases[[i]]) assign(alias, supplied, envir = table)
  }
  list(problem = NULL, table = table)
}

value_problem <- function(decl, i, text, value, type) {
  if (unconverted(value)) return(sprintf("expects %s, not '%s'", expects[[type]], text))
  choices <- decl$choices[[i]]
  # Compared as values of the type, as on the command line: "01" is the
  # choice "1" of an integer.
  if (!is.null(choices) && !value %in% convert_text(choices, type))
    return(sprintf("must be one of %s, not '%s'", paste0("'", choices, "'", collapse = ", "),
                   text))
  range <- decl$range[[i]]
  if (!is.null(range) && out_of_range(value, range))
    return(sprintf("must be %s, not '%s'", between_text(range), text))
  NULL
}

# A pair as the user gave it last ("--no-color" for a group that names
# "--color"); any other entry as the group names it.
given_form <- function(decl, i, name) {
  if (!decl$entries$negatable[[i]]) return(name)
  pair <- grep("^--\\[no-\\]", entry_names(decl$entries$names[[i]])[[1L]], value = TRUE,
               useBytes = TRUE)[[1L]]
  word <- sub("^--\\[no-\\]", "", pair, useBytes = TRUE)
  if (parsed_flag(paste0("--", word), FALSE)) paste0("--", word) else paste0("--no-", word)
}

# Text to a value of a declared type, NA where it does not convert (NaN
# stays a number).
convert_text <- function(text, type) {
  if (type == "character") text else convert_values(text, type)
}

unconverted <- function(x) is.na(x) & !is.nan(x)
