# Used as R_PROFILE_USER when probing a script: records, as R exits, which
# namespaces the script ended up loading and which packages it attached, so
# the scripts themselves stay as their users would write them.
local({
  out <- Sys.getenv("BENCH_NAMESPACES_FILE")
  if (nzchar(out)) {
    .Last <<- function() {
      writeLines(c(paste("namespaces:", paste(sort(loadedNamespaces()), collapse = " ")),
                   paste("attached:", paste(sub("^package:", "", grep("^package:", search(), value = TRUE)),
                                            collapse = " "))),
                 out)
    }
  }
})
