# Parses a command line through the public API and records what a user of
# the script would see: the status, standard output and the error stream.
parse_line <- function(args, required = "", optional = "", usage = "Usage: tool") {
  status <- NULL
  out <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(status <- arg_try(args, required, optional, usage)),
    type = "message"
  )
  list(status = status, out = out, err = err)
}

# The values of an entry, or FALSE when it is absent: one shape for every
# kind of entry so that a table can state its expectations compactly.
observed <- function(name) {
  if (!arg_present(name)) return(FALSE)
  arg_values(name)
}
