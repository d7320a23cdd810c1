# What the names and shape of a declared entry tell, as declared_entries()
# describes it: its aliases, a pair's two forms, the name arg_list() gives
# it.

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

# The longest alias without its dashes (and without a pair's "[no-]"); the
# first declared among equals.
list_name <- function(aliases) {
  bare <- sub("^\\[no-\\]", "", sub("^-+", "", aliases, useBytes = TRUE), useBytes = TRUE)
  bare[[which.max(nchar(bare, type = "bytes"))]]
}
