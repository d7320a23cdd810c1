# The least a script can do with its command line: read it.
args <- commandArgs(trailingOnly = TRUE)
cat(length(args), "arguments\n")
