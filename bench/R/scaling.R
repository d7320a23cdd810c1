# How parse and query times grow with the command line and with the number
# of declared options. Runs against tolvexArg alone.
#
# The sizes are timed interleaved, in a new random order on every pass, and
# each figure is a median over the passes: the targets compare sizes with
# each other, and timing one size after another would let the machine's
# drift in speed between them pass for growth.

# A command line of n arguments mixing every kind of token the parser meets
# most: a flag, an option with a separate value, one with an inline value,
# a short alias and operands. Every value is distinct, as real ones are.
scaling_args <- function(n) {
  i <- seq_len(n)
  kind <- i %% 6
  args <- character(n)
  args[kind == 1] <- "-v"
  args[kind == 2] <- "--out"
  args[kind == 3] <- paste0("x", i[kind == 3], ".csv")
  args[kind == 4] <- paste0("--out=y", i[kind == 4], ".csv")
  args[kind == 5] <- paste0("file", i[kind == 5], ".csv")
  args[kind == 0] <- paste0("-oz", i[kind == 0])
  args
}

# Each case is list(setup, run): setup() runs untimed before every batch
# (queries need their own parse to be the current one), run() is timed in
# batches long enough for the clock. Returns the median seconds per run().
time_interleaved <- function(cases, passes, batch_seconds = 0.005) {
  clock <- function() as.double(Sys.time())
  batch <- vapply(cases, function(case) {
    case$setup()
    start <- clock()
    case$run()
    one <- max(clock() - start, 1e-7)
    as.numeric(max(1, min(1e5, ceiling(batch_seconds / one))))
  }, numeric(1))
  per_call <- matrix(NA_real_, passes, length(cases), dimnames = list(NULL, names(cases)))
  for (pass in seq_len(passes)) {
    for (name in sample(names(cases))) {
      case <- cases[[name]]
      case$setup()
      run <- case$run
      reps <- batch[[name]]
      start <- clock()
      for (i in seq_len(reps)) run()
      per_call[pass, name] <- (clock() - start) / reps
    }
  }
  apply(per_call, 2, stats::median)
}

section_scaling <- function(arg_sizes = 10^(1:6), option_counts = 10^(1:4),
                            passes = by_mode(15, 5)) {
  ns <- asNamespace("tolvexArg")
  arg_try <- ns$arg_try
  arg_get <- ns$arg_get
  arg_getPos <- ns$arg_getPos
  nothing <- function() NULL

  say("scaling: preparing command lines")
  req <- "files:* --out|-o:1"
  opt <- "-v|--verbose"
  arg_cases <- lapply(stats::setNames(arg_sizes, paste0("n", arg_sizes)), function(n) {
    args <- scaling_args(n)
    operands <- grep("^file", args, value = TRUE)
    if (arg_try(args, req, opt) != 0L ||
        !identical(arg_getPos("files", length(operands)), operands[length(operands)]))
      stop("tolvexArg misparsed ", n, " arguments", call. = FALSE)
    list(setup = nothing, run = function() arg_try(args, req, opt))
  })
  say("scaling: timing parses of 10 to ", format(max(arg_sizes), scientific = TRUE), " arguments")
  arg_times <- time_interleaved(arg_cases, passes)
  rm(arg_cases)

  # Each declared option takes one value; the command line sets the first
  # and the last one declared. Queries ask for the first, the middle and the
  # last declared, so that a lookup that walks the declarations shows.
  option_cases <- list()
  for (k in option_counts) {
    names <- paste0("--opt", seq_len(k))
    decl <- paste0(names, ":1", collapse = " ")
    args <- c(names[1], "a", names[k], "b", "input.csv")
    if (arg_try(args, "input", decl) != 0L || !identical(arg_get(names[k]), "b"))
      stop("tolvexArg misparsed with ", k, " options", call. = FALSE)
    local({
      args <- args
      decl <- decl
      parse <- function() arg_try(args, "input", decl)
      asked <- c(first = names[1], middle = names[ceiling(k / 2)], last = names[k])
      option_cases[[paste0("parse k", k)]] <<- list(setup = nothing, run = parse)
      for (which in names(asked)) local({
        name <- asked[[which]]
        option_cases[[paste0(which, " k", k)]] <<- list(setup = parse, run = function() arg_get(name))
      })
    })
  }
  # The first parse with declarations (help lines and typed defaults) reads
  # them; a later parse of the same declarations may be spared that reading,
  # so the timed parses alternate between two sets that differ in one help
  # line. The help page is then made from what that parse read, printed
  # (by arg_help(), as a script shows it) to nowhere, 80 columns wide.
  Sys.setenv(COLUMNS = "80")
  null <- file(nullfile(), "w")
  on.exit(close(null), add = TRUE)
  for (k in option_counts) local({
    names <- paste0("--opt", seq_len(k))
    decl <- paste0(names, ":1", collapse = " ")
    help <- list(stats::setNames(sprintf("option number %d does things", seq_len(k)), names),
                 stats::setNames(sprintf("option number %d does things", seq_len(k)), names))
    help[[2]][[1]] <- "the first option does things"
    defaults <- stats::setNames(as.list(seq_len(k)), names)
    turn <- 0L
    declared <- function() {
      turn <<- 1L - turn
      arg_try(c(names[1], "3"), "", decl, help = help[[turn + 1L]], defaults = defaults)
    }
    if (declared() != 0L || !identical(ns$arg_int(names[1]), 3L))
      stop("tolvexArg misparsed with ", k, " declared options", call. = FALSE)
    show_help <- function() {
      sink(null)
      on.exit(sink())
      ns$arg_help()
    }
    option_cases[[paste0("declared k", k)]] <<- list(setup = nothing, run = declared)
    option_cases[[paste0("help k", k)]] <<- list(setup = declared, run = show_help)
  })
  say("scaling: timing 10 to ", format(max(option_counts), scientific = TRUE),
      " declared options and queries against them")
  option_times <- time_interleaved(option_cases, passes)

  entries <- section_entry_scaling(passes = by_mode(7, 3))

  ks <- paste0("k", option_counts)
  list(
    entries = entries,
    args = data.frame(n = arg_sizes, median = unname(arg_times),
                      per_arg = unname(arg_times) / arg_sizes),
    options = data.frame(
      k = option_counts,
      parse = unname(option_times[paste("parse", ks)]),
      per_option = unname(option_times[paste("parse", ks)]) / option_counts,
      query_first = unname(option_times[paste("first", ks)]),
      query_middle = unname(option_times[paste("middle", ks)]),
      query_last = unname(option_times[paste("last", ks)]),
      declared = unname(option_times[paste("declared", ks)]),
      help = unname(option_times[paste("help", ks)])
    )
  )
}

# Declaring and parsing many options, or many commands, in the entry form:
# arg_parse() of 100 to 10^4 option entries (each `--optI:1` with a help
# line), and of as many commands (each with one option of its own), the
# command line naming the last. The entries are made before the clock
# starts, as constructing them is R code that grows with them by nature;
# each timed call hands arg_parse() the whole list. Two descriptions
# alternate so that no call reuses a declaration the previous one made.
section_entry_scaling <- function(counts = 10^(2:4), passes = 7) {
  ns <- asNamespace("tolvexArg")
  arg_parse <- ns$arg_parse
  arg_option <- ns$arg_option
  nothing <- function() NULL
  cases <- list()
  for (k in counts) local({
    names <- paste0("--opt", seq_len(k))
    entries <- lapply(seq_len(k), function(i)
      arg_option(paste0(names[i], ":1"), sprintf("option number %d does things", i)))
    args <- c(names[1], "a", names[k], "b")
    # A description of its own at every run: declarations read before are
    # kept, and each run must read them.
    turn <- 0L
    run <- function() {
      turn <<- turn + 1L
      do.call(arg_parse, c(entries, list(args = args, description = paste("run", turn))))
    }
    opt <- run()
    if (!identical(opt[[paste0("opt", k)]], "b"))
      stop("arg_parse() misparsed with ", k, " options", call. = FALSE)
    cases[[paste0("options k", k)]] <<- list(setup = nothing, run = run)

    commands <- stats::setNames(lapply(seq_len(k), function(i)
      list(description = sprintf("command number %d", i), arg_option("--x:1", "its value"))),
      paste0("cmd", seq_len(k)))
    cargs <- c(paste0("cmd", k), "--x", "1")
    cturn <- 0L
    crun <- function() {
      cturn <<- cturn + 1L
      arg_parse(commands = commands, args = cargs, description = paste("run", cturn))
    }
    opt <- crun()
    if (!identical(opt$command, paste0("cmd", k)) || !identical(opt$x, "1"))
      stop("arg_parse() misparsed with ", k, " commands", call. = FALSE)
    cases[[paste0("commands k", k)]] <<- list(setup = nothing, run = crun)
  })
  say("scaling: timing arg_parse() of 100 to 10^4 options and commands")
  t <- time_interleaved(cases, passes)
  ks <- paste0("k", counts)
  data.frame(k = counts, options = unname(t[paste("options", ks)]),
             commands = unname(t[paste("commands", ks)]))
}

plot_scaling <- function(scaling, file) {
  png(file, width = 1500, height = 500, res = 110)
  on.exit(dev.off())
  par(mfrow = c(1, 3), mar = c(4.5, 4.5, 3, 1))

  a <- scaling$args
  plot(a$n, a$median * 1e6, log = "xy", type = "b", pch = 19,
       xlab = "arguments on the command line", ylab = "parse time (us)",
       main = "Parse time by command-line length")
  # A line of slope 1 through the largest size: where strictly linear
  # growth would put the smaller ones.
  last <- nrow(a)
  lines(a$n, a$median[last] * 1e6 * a$n / a$n[last], lty = 2, col = "grey50")
  legend("topleft", c("measured", "linear"), lty = c(1, 2), pch = c(19, NA),
         col = c("black", "grey50"), bty = "n")

  o <- scaling$options
  plot(o$k, o$parse * 1e6, log = "xy", type = "b", pch = 19,
       xlab = "declared options", ylab = "parse time (us)",
       main = "Parse time by declared options")
  last <- nrow(o)
  lines(o$k, o$parse[last] * 1e6 * o$k / o$k[last], lty = 2, col = "grey50")
  legend("topleft", c("measured", "linear"), lty = c(1, 2), pch = c(19, NA),
         col = c("black", "grey50"), bty = "n")

  q <- cbind(o$query_first, o$query_middle, o$query_last) * 1e6
  matplot(o$k, q, log = "x", type = "b", pch = c(15, 17, 19), lty = 1,
          col = c("black", "steelblue", "firebrick"), ylim = c(0, max(q) * 1.2),
          xlab = "declared options", ylab = "arg_get() time (us)",
          main = "Query time by declared options")
  legend("bottomright", c("first declared", "middle", "last declared"),
         pch = c(15, 17, 19), col = c("black", "steelblue", "firebrick"), bty = "n")
}
