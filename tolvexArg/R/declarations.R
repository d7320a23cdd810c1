# What a script declares, turned into the model that the native side builds
# and checks in one call: the two texts, descriptions, typed defaults,
# choices, ranges, variables, groups, placeholders, a description, a
# version, the program's name and text after the options. Made once per
# set of declarations (scripts and tests parse the same ones in loops).

# `key`: the arguments of read_declaration() in a list. Declarations read
# lately, as identical() compares them, are not read again.
declaration <- function(key) {
  decl <- kept_declaration(key)
  if (is.null(decl)) decl <- keep_declaration(key, do.call(read_declaration, key))
  decl
}

# The declarations read lately, newest first, each with the key it was
# read from and the program's name a declaration without `prog` took
# (`script`): a tool with commands reads one per level at every parse, and
# a few kept side by side spare it reading any again.
# `ignore_environment`: functions among the keys are compared without
# their environments.
kept_declaration <- function(key, ignore_environment = FALSE, script = script_prog()) {
  for (kept in parsed$declarations)
    if (identical(kept$script, script) &&
        identical(kept$key, key, ignore.environment = ignore_environment))
      return(kept$decl)
  NULL
}

keep_declaration <- function(key, decl, script = script_prog()) {
  kept <- parsed$declarations
  parsed$declarations <- c(list(list(key = key, script = script, decl = decl)),
                           kept[seq_len(min(length(kept), 7L))])
  decl
}

read_declaration <- function(required, optional, help, defaults, choices, exclusive,
                             metavar, description, version, prog = NULL, epilog = NULL,
                             range = NULL, env = NULL, one_of = NULL, commands = NULL,
                             section = NULL, deprecated = NULL, complete = NULL,
                             type = NULL, count = NULL, multiple = NULL) {
  check_named(help, "help", "a named character vector", is.character)
  check_named(defaults, "defaults", "a named list", is.list)
  check_named(choices, "choices", "a named list", is.list)
  check_named(metavar, "metavar", "a named character vector", is.character)
  check_named(range, "range", "a named list", is.list)
  check_named(env, "env", "a named character vector", is.character)
  check_named(section, "section", "a named character vector", is.character)
  check_named(deprecated, "deprecated", "a named character vector", is.character)
  check_named(complete, "complete", "a named list", is.list)
  check_named(type, "type", "a named character vector", is.character)
  check_names(count, "count")
  check_names(multiple, "multiple")
  check_groups(exclusive, "exclusive")
  check_groups(one_of, "one_of")
  if (!is.null(description)) check_string(description)
  if (!is.null(version)) check_string(version)
  if (!is.null(prog)) check_prog(prog)
  if (!is.null(epilog)) check_string(epilog)

  if (is.null(prog)) prog <- script_prog()
  model <- declare_model(required, optional, help, defaults, choices, exclusive, metavar,
                         description, version, prog, epilog, range, env, one_of, commands,
                         native_texts(section), native_texts(deprecated), complete,
                         type, count, multiple)
  if (is.character(model)) stop_declaration(model)
  # What R needs of the model besides the model itself: how a parse is
  # shown, and what a version request answers.
  list(
    model = model, required = required, optional = optional, version = version, prog = prog,
    page = !is.null(help) || !is.null(description) || !is.null(version) || !is.null(epilog) ||
      !is.null(commands) || any(!is.na(section)) || any(!is.na(deprecated)),
    deprecated = any(!is.na(deprecated)), env = env,
    usage_line = model_usage_line(model)
  )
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

# Entries named by a plain character vector, each once.
check_names <- function(x, arg) {
  if (is.null(x)) return(invisible())
  if (!is.character(x) || is.object(x) || anyNA(x))
    stop_arg(arg, "a character vector of names", x)
  if (anyDuplicated(x))
    stop_declaration(sprintf("`%s` names '%s' twice", arg, x[anyDuplicated(x)]))
}

check_groups <- function(groups, arg) {
  if (is.null(groups)) return(invisible())
  if (!(is.list(groups) && !is.object(groups) && all(vapply(groups, is.character, NA))))
    stop_arg(arg, "a list of character vectors", groups)
  for (group in groups)
    if (length(group) < 2L || anyNA(group))
      stop_declaration(sprintf("each group of `%s` must name at least two entries", arg))
}
