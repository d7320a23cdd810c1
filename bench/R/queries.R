# Parse and five queries in one process. Each package's functions run with
# the package's namespace as their environment, as code inside that package
# would: several peers export the same names (parse_args, add_argument), and
# a `pkg::` prefix on every call would charge the lookup to the parser.

bind_to_namespace <- function(entry, pkg) {
  ns <- asNamespace(pkg)
  lapply(entry, function(f) {
    environment(f) <- ns
    f
  })
}

section_queries <- function(rounds = by_mode(3, 2)) {
  forms <- names(all_forms)
  bound <- list()
  for (form in forms) {
    p <- bind_to_namespace(all_forms[[form]][c("parse", "query")], all_forms[[form]]$package)
    if (form == "Rapp") invisible(rapp_app())
    if (!identical(p$query(p$parse(all_forms[[form]]$args)), all_forms[[form]]$answer))
      stop(form, " answered wrongly", call. = FALSE)
    bound[[form]] <- p
  }
  # Several short rounds in a new order each time, pooled, rather than one
  # long stretch per form: the ratios then do not depend on which form ran
  # while the machine was busier.
  times <- list()
  mem <- numeric()
  for (round in seq_len(rounds)) {
    say(sprintf("parse and five queries: round %d of %d", round, rounds))
    for (form in sample(forms)) {
      # argparse runs Python for every parse: a handful of iterations suffice.
      if (form == "argparse" && round > 1) next
      p <- bound[[form]]
      args <- all_forms[[form]]$args
      m <- bench::mark({
        parsed <- p$parse(args)
        p$query(parsed)
      }, min_time = if (form == "argparse") 0 else by_mode(0.2, 0.1),
         min_iterations = if (form == "argparse") 3 else 30,
         memory = round == 1, check = FALSE, filter_gc = FALSE)
      times[[form]] <- c(times[[form]], as.numeric(m$time[[1]]))
      if (round == 1) mem[[form]] <- as.numeric(m$mem_alloc)
    }
  }
  rows <- lapply(stats::setNames(forms, forms), function(form)
    list(median = stats::median(times[[form]]), mem = mem[[form]], n = length(times[[form]]),
         times = times[[form]]))

  # Where tolvexArg's time goes: the floor of any call into its native code,
  # each exported call, the same native routine called bare, and the
  # argument checks the R wrappers run before it.
  say("parse and five queries: call by call")
  ns <- asNamespace("tolvexArg")
  req <- "files:+ --out|-o:1"
  opt <- "-v|--verbose"
  usage <- "Usage: tool [-v] --out FILE FILE..."
  args <- bench_args
  n <- length(args)
  if (ns$arg_try(args, req, opt, usage) != 0L) stop("tolvexArg failed to parse", call. = FALSE)
  calls <- list(
    "bare .Call of the isInit routine (floor)" = quote(.Call(C_rarg_isInit)),
    "arg_isInit()" = quote(arg_isInit()),
    "arg_try() (parse)" = quote(arg_try(args, req, opt, usage)),
    "bare .Call of the parse routine" = quote(.Call(C_rarg_parse, n, args, req, opt, usage)),
    "arg_present(\"-v\")" = quote(arg_present("-v")),
    "arg_get(\"--out\")" = quote(arg_get("--out")),
    "bare .Call of the get routine" = quote(.Call(C_rarg_get, "--out")),
    "check_string(\"--out\") alone" = quote(check_string("--out")),
    "arg_getPos(\"files\", 1)" = quote(arg_getPos("files", 1)),
    "bare .Call of the getPos routine" = quote(.Call(C_rarg_getPos, "files", 1)),
    "arg_values(\"files\") (2 values)" = quote(arg_values("files"))
  )
  env <- new.env(parent = ns)
  list2env(list(args = args, n = n, req = req, opt = opt, usage = usage), env)
  # A row that no longer evaluates (an internal helper renamed, say) says
  # so in the table rather than stopping the run or vanishing.
  failed <- list()
  for (label in names(calls)) {
    tryCatch(eval(calls[[label]], env), error = function(e)
      failed[[label]] <<- conditionMessage(e))
  }
  if (ns$arg_try(args, req, opt, usage) != 0L) stop("tolvexArg failed to parse", call. = FALSE)
  breakdown <- lapply(stats::setNames(names(calls), names(calls)), function(label) {
    if (!is.null(failed[[label]]))
      return(list(median = NA_real_, mem = NA_real_, error = failed[[label]]))
    m <- bench::mark(exprs = list(calls[[label]]), env = env, min_time = by_mode(0.3, 0.1),
                     min_iterations = 100, check = FALSE, filter_gc = FALSE)
    list(median = as.numeric(m$median), mem = as.numeric(m$mem_alloc), error = "")
  })
  list(rows = rows, breakdown = breakdown, declared = section_declared())
}

# The same parse and five queries when the script also declares help lines,
# typed defaults, choices and an exclusive group, built inline as a script
# writes them; timed in alternating rounds with the plain cycle, so that
# their ratio compares figures taken side by side.
section_declared <- function() {
  say("parse and five queries with declarations")
  ns <- asNamespace("tolvexArg")
  parse_and_ask <- function(args) {
    status <- arg_try(args, required = "files:+ --out|-o:1",
                      optional = "-v|--verbose -d|--digits:1 -m|--method:1 --json --csv",
                      help = c(files = "input files", "--out" = "where to write",
                               "--verbose" = "say more", "--digits" = "digits shown",
                               "--method" = "how to compute"),
                      defaults = list("--digits" = 4L, "--method" = "fast"),
                      choices = list("--method" = c("fast", "exact")),
                      exclusive = list(c("--json", "--csv")))
    if (status != 0L) stop("tolvexArg failed to parse", call. = FALSE)
    list(verbose = arg_present("-v"), out = arg_get("--out"),
         first = arg_getPos("files", 1), second = arg_getPos("files", 2),
         digits = arg_get("--digits"))
  }
  environment(parse_and_ask) <- ns
  args <- c(bench_args, "--method", "exact")
  answer <- parse_and_ask(args)
  if (!identical(answer$digits, 4L) || !identical(answer$out, "x.csv"))
    stop("tolvexArg answered wrongly with declarations", call. = FALSE)
  plain <- bind_to_namespace(parsers[["tolvexArg-try"]][c("parse", "query")], "tolvexArg")
  times <- list(declared = numeric(), plain = numeric())
  for (round in seq_len(by_mode(3, 2))) {
    m <- bench::mark(parse_and_ask(args), min_time = by_mode(0.2, 0.1), min_iterations = 100,
                     check = FALSE, filter_gc = FALSE)
    times$declared <- c(times$declared, as.numeric(m$time[[1]]))
    m <- bench::mark(plain$query(plain$parse(bench_args)), min_time = by_mode(0.2, 0.1),
                     min_iterations = 100, check = FALSE, filter_gc = FALSE)
    times$plain <- c(times$plain, as.numeric(m$time[[1]]))
  }
  list(declared = stats::median(times$declared), plain = stats::median(times$plain))
}
