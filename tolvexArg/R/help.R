# The help page generated from the declarations, and the short complaint
# shown with a command-line error instead of the whole page.

script_prog <- function() {
  if (is.null(parsed$script)) parsed$script <- script_name()
  parsed$script
}

# The usage line as one piece per entry, so that wrapping never splits an
# entry from its values ("--mode|-m VALUE").
usage_pieces <- function(decl) {
  vapply(seq_along(decl$query), function(i) {
    text <- paste0(decl$entries$names[[i]], ":", arity_text(decl$entries, i))
    metavar <- if (is.na(decl$metavar[[i]])) character() else
      named(decl$metavar[[i]], decl$query[[i]])
    line <- usage_line(if (decl$entries$required[[i]]) text else "",
                       if (decl$entries$required[[i]]) "" else text, "", metavar)
    sub("^Usage: +", "", line, useBytes = TRUE)
  }, "")
}

arity_text <- function(entries, i) {
  if (entries$remainder[[i]]) return("...")
  if (entries$optional_value[[i]]) return("?")
  if (entries$unbounded[[i]]) return(if (entries$least[[i]] > 0L) "+" else "*")
  as.character(entries$least[[i]])
}

# setNames() without loading stats.
named <- function(x, names) {
  names(x) <- names
  x
}

# COLUMNS as shells export it, else 80; no page is wider than a thousand
# columns, so that the arithmetic of the layout stays in range.
help_width <- function() {
  width <- suppressWarnings(as.integer(Sys.getenv("COLUMNS")))
  if (is.na(width) || width < 1L) 80L else min(width, 1000L)
}

# Columns on a terminal; bytes for text that is not valid in the session.
text_width <- function(x) {
  width <- nchar(x, type = "width", allowNA = TRUE)
  ifelse(is.na(width), nchar(x, type = "bytes"), width)
}

# Breaks only between entries, never inside one ("[--out VALUE]" stays whole);
# continuation lines are indented under the first entry.
wrap_usage <- function(decl, width) {
  words <- c("Usage:", decl$prog, decl$usage_pieces)
  line <- paste(words, collapse = " ")
  if (length(words) <= 2L) return(line)
  head <- paste(words[[1L]], words[[2L]])
  indent <- strrep(" ", if (text_width(head) + 1L <= width %/% 2L) text_width(head) + 1L else 4L)
  lines <- head
  for (word in words[-(1:2)]) {
    last <- lines[[length(lines)]]
    if (text_width(last) + 1L + text_width(word) <= width || last == indent)
      lines[[length(lines)]] <- paste0(last, if (last != indent) " ", word)
    else
      lines[[length(lines) + 1L]] <- paste0(indent, word)
  }
  lines
}

complaint <- function(decl) {
  c(wrap_usage(decl, help_width()),
    sprintf("Try '%s --help' for more information.", decl$prog))
}

help_page <- function(decl, width = help_width()) {
  page <- wrap_usage(decl, width)
  if (!is.null(decl$description))
    page <- c(page, "", strwrap(decl$description, width = width + 1L))
  rows <- lapply(seq_along(decl$aliases), function(i) help_row(decl, i))
  operand <- decl$operand
  heading <- "Arguments:"
  # A tool with commands lists them where its operands would be.
  if (!is.null(decl$commands)) {
    rows <- c(rows[!operand], decl$commands)
    operand <- rep(c(FALSE, TRUE), c(sum(!decl$operand), length(decl$commands)))
    heading <- "Commands:"
  }
  builtin <- builtin_rows(decl)
  labels <- c(vapply(rows, `[[`, "", 1L), builtin[, 1L])
  column <- min(max(text_width(labels), 0L), max(10L, width %/% 3L)) + 4L
  if (any(operand))
    page <- c(page, "", heading, unlist(lapply(rows[operand], layout_row, column, width)))
  option_rows <- c(rows[!operand], lapply(seq_len(nrow(builtin)), function(k) builtin[k, ]))
  c(page, "", "Options:", unlist(lapply(option_rows, layout_row, column, width)))
}

# One entry: its label and its description with what it allows.
help_row <- function(decl, i) {
  text <- if (is.na(decl$help[[i]])) "" else decl$help[[i]]
  notes <- character()
  if (decl$entries$required[[i]] && !decl$operand[[i]]) notes <- c(notes, "(required)")
  default <- decl$default[[i]]
  if (!is.null(default)) notes <- c(notes, sprintf("(default: %s)", shown_values(default)))
  if (!is.null(decl$choices[[i]]))
    notes <- c(notes, sprintf("(one of: %s)", paste(decl$choices[[i]], collapse = ", ")))
  if (!is.null(decl$range[[i]]))
    notes <- c(notes, sprintf("(%s)", between_text(decl$range[[i]])))
  if (!is.na(decl$env[[i]])) notes <- c(notes, sprintf("[env: %s]", decl$env[[i]]))
  c(entry_label(decl, i), paste(c(if (nzchar(text)) text, notes), collapse = " "))
}

# As R prints each value: 1e-120, TRUE, "a text" (quoted, so that "" and
# " " show).
shown_values <- function(x) {
  shown <- if (is.character(x)) encodeString(x, quote = "\"") else
    vapply(x, format, "", USE.NAMES = FALSE)
  paste(shown, collapse = ", ")
}

entry_label <- function(decl, i) {
  names <- entry_names(decl$entries$names[[i]])[[1L]]
  word <- if (is.na(decl$metavar[[i]])) NA_character_ else decl$metavar[[i]]
  if (decl$operand[[i]]) {
    if (is.na(word)) word <- upper_case(paste(names, collapse = "|"))
    return(paste0(word, repeated_suffix(decl, i)))
  }
  if (is.na(word)) word <- "VALUE"
  names <- names[order(startsWith(names, "--"))]
  label <- paste(names, collapse = ", ")
  if (decl$entries$optional_value[[i]]) return(paste0(label, "[=", word, "]"))
  least <- decl$entries$least[[i]]
  values <- if (least > 3L) paste0(word, "1 ... ", word, least) else
    paste(rep(word, least), collapse = " ")
  if (decl$entries$unbounded[[i]])
    values <- if (least > 0L) paste0(values, "...") else paste0("[", word, "...]")
  if (nzchar(values)) paste(label, values) else label
}

# toupper() refuses text that is not valid in the session; such a name
# stays as it is.
upper_case <- function(x) tryCatch(toupper(x), error = function(e) x)

repeated_suffix <- function(decl, i) {
  least <- decl$entries$least[[i]]
  if (decl$entries$unbounded[[i]]) return("...")
  if (least > 1L) return(paste0(" (", least, " values)"))
  ""
}

builtin_rows <- function(decl) {
  declared <- function(name) !is.null(decl$index[[name]])
  rows <- character()
  help <- c(if (!declared("-h")) "-h", if (!declared("--help")) "--help")
  if (length(help)) rows <- c(rows, paste(help, collapse = ", "), "show this help and exit")
  if (!is.null(decl$version) && !declared("--version"))
    rows <- c(rows, "--version", "show the version and exit")
  matrix(rows, ncol = 2L, byrow = TRUE)
}

# "  LABEL  description", the description wrapped with a hanging indent;
# a label too wide for the column puts the description on the next line.
layout_row <- function(row, column, width) {
  label <- paste0("  ", row[[1L]])
  if (!nzchar(row[[2L]])) return(label)
  text <- strwrap(row[[2L]], width = max(10L, width - column) + 1L)
  pad <- strrep(" ", column)
  if (text_width(label) + 2L > column) return(c(label, paste0(pad, text)))
  first <- paste0(label, strrep(" ", column - text_width(label)), text[[1L]])
  c(first, if (length(text) > 1L) paste0(pad, text[-1L]))
}
