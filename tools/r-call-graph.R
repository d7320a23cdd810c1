# Which of a package's R files call which: a file calls another when one of
# its functions uses a name (a function, an environment, a constant) that
# the other defines at its top level. Prints the edges, one "a.R -> b.R" a
# line, then "no cycle" or one "cycle: a.R -> b.R -> a.R" line per cycle,
# and exits with status 1 when there is a cycle: files that call each other
# both ways cannot be read, changed or tested one layer at a time.
# The files are parsed, not run: only the functions' definitions are made,
# so a package is read as it stands in the sources, without being built.
# Usage: Rscript tools/r-call-graph.R pkg/R
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1L || !dir.exists(args[[1L]]))
  stop("usage: Rscript tools/r-call-graph.R DIR (a package's R folder)", call. = FALSE)
files <- sort(list.files(args[[1L]], "\\.[RrSsq]$", full.names = TRUE))

is_assignment <- function(e) {
  is.call(e) && is.name(e[[1L]]) && as.character(e[[1L]]) %in% c("<-", "=", "<<-") &&
    length(e) == 3L
}

# codetools takes `env$field <- value` for an assignment to a local `env`,
# though it changes the environment of that name the function finds outside
# (the package's state): such a name counts as used unless the function
# also binds it itself (an argument, a plain assignment, a loop variable).
changed_outside <- function(fn) {
  bases <- character()
  bound <- names(formals(fn))
  walk <- function(e) {
    if (!is.call(e)) return()
    if (is_assignment(e)) {
      target <- e[[2L]]
      if (is.name(target)) bound <<- c(bound, as.character(target))
      while (is.call(target) && length(target) > 1L) target <- target[[2L]]
      if (is.name(target) && is.call(e[[2L]])) bases <<- c(bases, as.character(target))
    }
    if (is.name(e[[1L]]) && identical(as.character(e[[1L]]), "for") && is.name(e[[2L]]))
      bound <<- c(bound, as.character(e[[2L]]))
    for (i in seq_along(e)) if (!identical(e[[i]], quote(expr = ))) walk(e[[i]])
  }
  walk(body(fn))
  setdiff(bases, bound)
}

# Every top-level definition of a file, with the names its value uses.
uses <- list()
home <- character()
for (file in files) {
  for (e in parse(file, keep.source = FALSE)) {
    if (!is_assignment(e) || !(is.name(e[[2L]]) || is.character(e[[2L]]))) next
    name <- as.character(e[[2L]])
    value <- e[[3L]]
    used <- if (is.call(value) && identical(value[[1L]], as.name("function"))) {
      fn <- eval(value, baseenv())
      union(codetools::findGlobals(fn, merge = TRUE), changed_outside(fn))
    } else {
      all.names(value)
    }
    home[[name]] <- basename(file)
    uses[[name]] <- used
  }
}

edges <- character()
for (name in names(uses)) {
  to <- home[intersect(uses[[name]], names(home))]
  to <- to[to != home[[name]]]
  if (length(to)) edges <- c(edges, paste(home[[name]], "->", to))
}
edges <- sort(unique(edges))
if (length(edges)) cat(edges, sep = "\n")

# Depth first: an edge back to a file still on the path closes a cycle.
from <- sub(" -> .*", "", edges)
to <- sub(".* -> ", "", edges)
nodes <- sort(unique(c(from, to)))
state <- setNames(integer(length(nodes)), nodes)
cycles <- character()
visit <- function(node, path) {
  if (state[[node]] == 1L) {
    cycles <<- c(cycles, paste(c(path[match(node, path):length(path)], node),
                               collapse = " -> "))
    return()
  }
  if (state[[node]] == 2L) return()
  state[[node]] <<- 1L
  for (next_node in to[from == node]) visit(next_node, c(path, node))
  state[[node]] <<- 2L
}
for (node in nodes) visit(node, character())
if (!length(cycles)) {
  cat("no cycle\n")
} else {
  cat(paste0("cycle: ", unique(cycles), "\n"), sep = "")
  quit(save = "no", status = 1L)
}
