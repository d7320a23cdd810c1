# The help page generated from the declarations, and the short complaint
# shown with a command-line error instead of the whole page.

#' Show the help page
#'
#' `arg_help()` prints the help page of the latest parse on standard output,
#' as `--help` shows it: the generated page when that parse declared one,
#' else its usage message (the script's own text, or the generated usage
#' line). A script can show it on its own terms, after a check of its own
#' for instance.
#'
#' @return What was printed, invisibly: the lines of the page, or the usage
#'   message. Before any parse, an error of class
#'   `tolvexArg_not_parsed`.
#' @export
#' @examples
#' arg_try(c("--digits", "3"), optional = "-d|--digits:1 -q|--quiet -v|--verbose",
#'         help = c("--digits" = "significant digits", "--quiet" = "print less"),
#'         defaults = list("--digits" = 4L), exclusive = list(c("--quiet", "--verbose")),
#'         prog = "tool", epilog = "Report bugs to the author.")
#' arg_help()
arg_help <- function() {
  usage <- parsed$usage
  if (is.null(usage)) stop_not_parsed()
  decl <- parsed$decl
  if (is.null(decl) || !isTRUE(parsed$page)) {
    show_usage(usage, stdout())
    return(invisible(usage))
  }
  page <- help_page(decl)
  cat(page, sep = "\n")
  invisible(page)
}

script_prog <- function() {
  if (is.null(parsed$script)) parsed$script <- script_name()
  parsed$script
}

# The usage line as one piece per entry, so that wrapping never splits an
# entry from its values ("--mode|-m VALUE"); the members of an exclusive
# group share one piece ("[-q | -v]"). Made in one native call: one call per
# entry made long declarations slow to read.
usage_pieces_of <- function(decl) {
  has <- !is.na(decl$metavar)
  metavar <- named(decl$metavar[has], decl$query[has])
  pieces <- usage_pieces(decl$required, decl$optional, metavar)
  operand <- decl$operand
  for (group in decl$exclusive) {
    ids <- sort(group$ids)
    ids <- ids[!is.na(pieces[ids])]
    if (length(ids) < 2L) next
    members <- sub("^\\[(.*)\\]$", "\\1", pieces[ids], useBytes = TRUE)
    pieces[[ids[[1L]]]] <- paste0("[", paste(members, collapse = " | "), "]")
    pieces[ids[-1L]] <- NA_character_
    operand[[ids[[1L]]]] <- all(operand[ids])
  }
  list(pieces = pieces[!is.na(pieces)], operand = operand[!is.na(pieces)])
}

# setNames() without loading stats.
named <- function(x, names) {
  names(x) <- names
  x
}

# The terminal's own width when standard output is one (and not diverted
# by sink() or capture.output()), else COLUMNS as shells export it, else
# 80; no page is wider than a thousand columns, so that the arithmetic of
# the layout stays in range.
help_width <- function() {
  width <- terminal_columns()
  if (is.na(width) || width < 1L) width <- suppressWarnings(as.integer(Sys.getenv("COLUMNS")))
  if (is.na(width) || width < 1L) 80L else min(width, 1000L)
}

terminal_columns <- function() {
  if (sink.number() > 0L) return(NA_integer_)
  terminal_width()
}

# Columns on a terminal; bytes for text that is not valid in the session.
text_width <- function(x) {
  width <- nchar(x, type = "width", allowNA = TRUE)
  invalid <- is.na(width)
  width[invalid] <- nchar(x[invalid], type = "bytes")
  width
}

# Breaks only between entries, never inside one ("[--out VALUE]" stays whole);
# continuation lines are indented under the first entry. A line that would
# take more than three lines names the options "[OPTIONS]" (the page lists
# them) and keeps the operands.
wrap_usage <- function(decl, width) {
  lines <- wrap_words(decl$prog, decl$usage_pieces, width)
  if (length(lines) <= 3L) return(lines)
  wrap_words(decl$prog, c("[OPTIONS]", decl$usage_pieces[decl$usage_operand]), width)
}

wrap_words <- function(prog, words, width) {
  head <- paste("Usage:", prog)
  if (!length(words)) return(head)
  head_width <- text_width(head)
  indent <- if (head_width + 1L <= width %/% 2L) head_width + 1L else 4L
  widths <- text_width(words)
  # A word goes on the current line when it fits, else it starts the next.
  line_of <- integer(length(words))
  line <- 1L
  used <- head_width
  for (k in seq_along(words)) {
    if (used + 1L + widths[[k]] > width) {
      line <- line + 1L
      used <- indent + widths[[k]]
    } else {
      used <- used + 1L + widths[[k]]
    }
    line_of[[k]] <- line
  }
  text <- character(line)
  parts <- split(words, line_of)
  text[as.integer(names(parts))] <- vapply(parts, paste, "", collapse = " ", USE.NAMES = FALSE)
  # The first word may not fit beside the head.
  c(if (nzchar(text[[1L]])) paste(head, text[[1L]]) else head,
    if (line > 1L) paste0(strrep(" ", indent), text[-1L]))
}

complaint <- function(decl) {
  c(wrap_usage(decl, help_width()),
    sprintf("Try '%s --help' for more information.", decl$prog))
}

help_page <- function(decl, width = help_width()) {
  page <- wrap_usage(decl, width)
  if (!is.null(decl$description)) page <- c(page, "", paragraphs(decl$description, width))
  labels <- entry_labels(decl)
  texts <- entry_texts(decl)
  operand <- decl$operand
  heading <- "Arguments:"
  # A tool with commands lists them where its operands would be.
  if (!is.null(decl$commands)) {
    labels <- c(labels[!operand], vapply(decl$commands, `[[`, "", 1L))
    texts <- c(texts[!operand], vapply(decl$commands, `[[`, "", 2L))
    operand <- rep(c(FALSE, TRUE), c(sum(!decl$operand), length(decl$commands)))
    heading <- "Commands:"
  }
  builtin <- builtin_rows(decl)
  column <- min(max(text_width(c(labels, builtin[, 1L])), 0L), max(10L, width %/% 3L)) + 4L
  if (any(operand))
    page <- c(page, "", heading, layout_rows(labels[operand], texts[operand], column, width))
  page <- c(page, "", "Options:",
            layout_rows(c(labels[!operand], builtin[, 1L]), c(texts[!operand], builtin[, 2L]),
                        column, width))
  if (!is.null(decl$epilog)) page <- c(page, "", paragraphs(decl$epilog, width))
  page
}

# Paragraphs apart by a blank line are wrapped each on its own, the blank
# line kept.
paragraphs <- function(text, width) strwrap(text, width = width + 1L)

# Each entry's description with what it allows: "(required)", then its
# default, choices and range in one group, then the variable it may come
# from.
entry_texts <- function(decl) {
  text <- decl$help
  text[is.na(text)] <- ""
  count <- length(text)
  required <- decl$entries$required & !decl$operand
  has_default <- !vapply(decl$default, is.null, NA)
  has_choices <- !vapply(decl$choices, is.null, NA)
  default <- character(count)
  default[has_default] <- paste0("default: ", shown_defaults(decl$default[has_default],
                                                             decl$type[has_default]))
  choices <- character(count)
  choices[has_choices] <- paste0("one of: ", vapply(decl$choices[has_choices], function(x) {
    paste(shown_choices(x), collapse = ", ")
  }, "", USE.NAMES = FALSE))
  has_range <- !vapply(decl$range, is.null, NA)
  range <- character(count)
  range[has_range] <- vapply(decl$range[has_range], between_text, "", USE.NAMES = FALSE)
  group <- separated(separated(default, choices), range)
  grouped <- nzchar(group)
  group[grouped] <- paste0("(", group[grouped], ")")
  notes <- character(count)
  notes[required] <- "(required)"
  env <- character(count)
  from_env <- !is.na(decl$env)
  env[from_env] <- sprintf("[env: %s]", decl$env[from_env])
  joined(joined(joined(text, notes), group), env)
}

# `a` and `b` with "; " between, either left out when empty.
separated <- function(a, b) {
  both <- nzchar(a) & nzchar(b)
  out <- paste0(a, b)
  out[both] <- paste0(a[both], "; ", b[both])
  out
}

# `a` and `b` with a space between, either left out when empty.
joined <- function(a, b) {
  both <- nzchar(a) & nzchar(b)
  out <- paste0(a, b)
  out[both] <- paste(a[both], b[both])
  out
}

# As R prints each value: 1e-120, TRUE, "a text" (quoted, so that "" and
# " " show). A number of at most seven significant digits prints as
# as.character() gives it, at a fraction of format()'s cost.
# `types` are the defaults' own, as the declarations read them.
shown_defaults <- function(defaults, types) {
  shown <- character(length(defaults))
  single <- lengths(defaults) == 1L
  for (type in c("character", "double", "integer", "logical")) {
    at <- single & types == type
    if (any(at)) shown[at] <- shown_values(unlist(defaults[at], use.names = FALSE))
  }
  many <- which(!single)
  shown[many] <- vapply(defaults[many], function(x) paste(shown_values(x), collapse = ", "), "",
                        USE.NAMES = FALSE)
  shown
}

# Choices as typed, but quoted as R prints them where the bare text would
# vanish or run into its neighbours: empty, white space, quotes, commas.
shown_choices <- function(x) {
  plain <- grepl("^[^[:space:][:cntrl:]\"',\\\\]+$", x, useBytes = TRUE)
  x[!plain] <- encodeString(x[!plain], quote = "\"")
  x
}

shown_values <- function(x) {
  if (is.character(x)) encodeString(x, quote = "\"") else
    if (is.double(x)) shown_numbers(x) else as.character(x)
}

shown_numbers <- function(x) {
  if (!length(x)) return(character())
  shown <- as.character(x)
  slow <- !(is.finite(x) & signif(x, 7L) == x) & !is.na(x)
  shown[slow] <- vapply(x[slow], format, "", USE.NAMES = FALSE)
  shown
}

# Options by their names, short ones first, with their values; operands by
# their placeholder and how many they take.
entry_labels <- function(decl) {
  entries <- decl$entries
  count <- length(entries$names)
  if (!count) return(character())
  names <- entry_names(entries$names)
  listed <- short_names_first(names)
  word <- decl$metavar
  word[is.na(word)] <- "VALUE"
  least <- entries$least
  values <- character(count)
  spelt <- least >= 1L & least <= 3L
  values[spelt] <- paste0(word[spelt], strrep(paste0(" ", word[spelt]), least[spelt] - 1L))
  numbered <- least > 3L
  values[numbered] <- paste0(word[numbered], "1 ... ", word[numbered], least[numbered])
  more <- entries$unbounded & least > 0L
  values[more] <- paste0(values[more], "...")
  any <- entries$unbounded & least == 0L
  values[any] <- paste0("[", word[any], "...]")
  labels <- joined(listed, values)
  attached <- entries$optional_value
  labels[attached] <- paste0(listed[attached], "[=", word[attached], "]")

  operand <- decl$operand
  if (any(operand)) {
    shown <- decl$metavar[operand]
    unnamed <- is.na(shown)
    shown[unnamed] <- upper_case(entries$names[operand][unnamed])
    suffix <- ifelse(entries$unbounded[operand], "...",
                     ifelse(least[operand] > 1L, paste0(" (", least[operand], " values)"), ""))
    labels[operand] <- paste0(shown, suffix)
  }
  labels
}

# "-o, --out": an entry's names joined, the short ones first. Entries of
# one or two names, nearly all, are done at once.
short_names_first <- function(names) {
  count <- lengths(names)
  listed <- character(length(names))
  one <- count == 1L
  listed[one] <- unlist(names[one], use.names = FALSE)
  two <- which(count == 2L)
  if (length(two)) {
    pair <- matrix(unlist(names[two], use.names = FALSE), nrow = 2L)
    swap <- startsWith(pair[1L, ], "--") & !startsWith(pair[2L, ], "--")
    listed[two] <- ifelse(swap, paste(pair[2L, ], pair[1L, ], sep = ", "),
                          paste(pair[1L, ], pair[2L, ], sep = ", "))
  }
  more <- which(count > 2L)
  listed[more] <- vapply(names[more], function(x) paste(x[order(startsWith(x, "--"))],
                                                         collapse = ", "), "", USE.NAMES = FALSE)
  listed
}

# toupper() refuses text that is not valid in the session; such a name
# stays as it is.
upper_case <- function(x) {
  tryCatch(toupper(x), error = function(e) {
    vapply(x, function(one) tryCatch(toupper(one), error = function(e) one), "",
           USE.NAMES = FALSE)
  })
}

builtin_rows <- function(decl) {
  declared <- function(name) !is.null(decl$index[[name]])
  rows <- character()
  help <- c(if (!declared("-h")) "-h", if (!declared("--help")) "--help")
  if (length(help)) rows <- c(rows, paste(help, collapse = ", "), "show this help and exit")
  if (!is.null(decl$version) && !declared("--version"))
    rows <- c(rows, if (declared("-V")) "--version" else "-V, --version",
              "show the version and exit")
  matrix(rows, ncol = 2L, byrow = TRUE)
}

# "  LABEL  description", the description wrapped with a hanging indent;
# a label too wide for the column puts the description on the next line.
layout_rows <- function(labels, texts, column, width) {
  if (!length(labels)) return(character())
  labels <- paste0("  ", labels)
  lines <- wrap_texts(texts, max(10L, width - column))
  count <- lengths(lines)
  label_width <- text_width(labels)
  beside <- count > 0L & label_width + 2L <= column
  first <- labels
  first[beside] <- paste0(labels[beside], strrep(" ", column - label_width[beside]),
                          vapply(lines[beside], `[[`, "", 1L, USE.NAMES = FALSE))
  rows <- as.list(first)
  pad <- strrep(" ", column)
  # Rows of more than one line are few: the rest is done above at once.
  for (k in which(count > 1L | (count > 0L & !beside))) {
    rest <- if (beside[[k]]) lines[[k]][-1L] else lines[[k]]
    rows[[k]] <- c(first[[k]], paste0(pad, rest))
  }
  unlist(rows, use.names = FALSE)
}

# Each text as lines of at most `width` columns, none for an empty text.
# A text that fits and has no space for strwrap() to tidy is its own line,
# so that strwrap() runs only where it has work.
wrap_texts <- function(texts, width) {
  lines <- as.list(texts)
  lines[!nzchar(texts)] <- list(character())
  tidy <- nzchar(texts) & (text_width(texts) > width |
                             grepl("\\s\\s|[\\t\\n\\r\\f\\v]|^ | $", texts, perl = TRUE,
                                   useBytes = TRUE))
  lines[tidy] <- lapply(texts[tidy], strwrap, width = width + 1L)
  lines
}
