#!/usr/bin/env Rapp
# Run as Rapp's launcher runs an app: Rscript -e 'Rapp::run()' Rapp.R ARGS

#| description: be chatty
#| short: v
verbose <- FALSE

#| description: where to write
#| short: o
out <- NA_character_

#| description: input files
`files...` <- c()

cat(sprintf("verbose=%s out=%s files=%s\n", verbose, out, paste(`files...`, collapse = ",")))
