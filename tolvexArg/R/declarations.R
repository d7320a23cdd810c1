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
                             range = NULL, env = NULL, one_of = NULL, commands = NULL) {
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

  if (is.null(prog)) prog <- script_prog()
  model <- declare_model(required, optional, help, defaults, choices, exclusive, metavar,
                         description, version, prog, epilog, range, env, one_of, commands)
  if (is.character(model)) stop_declaration(model)
  view <- model_view(model)
  # Malformed texts: the parser reports them (status 3).
  entries <- if (view$malformed) declared_entries("", "") else
    declared_entries(required, optional)
  count <- length(entries$names)
  aliases <- view$aliases
  index <- list2env(named(as.list(rep.int(seq_len(count), lengths(aliases))),
                          unlist(aliases, use.names = FALSE)),
                    new.env(parent = emptyenv(), size = 2L * count))
  decl <- list(
    model = model, required = required, optional = optional, entries = entries,
    aliases = aliases, index = index, flag = view$flag,
    query = vapply(aliases, `[[`, "", 1L),
    kind = ifelse(entries$operand, "argument", "option"),
    type = view$type, default = view$default, choices = view$choices,
    exclusive = view$exclusive, one_of = view$one_of, range = view$range, env = view$env,
    version = version,
    page = !is.null(help) || !is.null(description) || !is.null(version) || !is.null(epilog) ||
      !is.null(commands),
    prog = prog
  )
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
  decl$usage_line <- model_usage_line(model)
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

between_text <- function(range) {
  sprintf("between %s and %s", format(range[[1L]]), format(range[[2L]]))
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
