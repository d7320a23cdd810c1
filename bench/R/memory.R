# Resident memory over many parse-and-query cycles, in a fresh process.
section_memory <- function(total = 1e6) {
  say(sprintf("memory: %g parse-and-query cycles", total))
  got <- read_pairs(run_child(c("--default-packages=base",
                                file.path(child_dir, "memory.R"), format(total, scientific = FALSE))))
  list(after_1e3_rss = got[["after_1000_rss"]], after_1e3_heap = got[["after_1000_heap"]],
       after_1e5_rss = got[["after_100000_rss"]], after_1e5_heap = got[["after_100000_heap"]],
       after_total_rss = got[[sprintf("after_%s_rss", format(total, scientific = FALSE))]],
       after_total_heap = got[[sprintf("after_%s_heap", format(total, scientific = FALSE))]],
       seconds_per_cycle = got[["seconds_per_cycle"]], total = total)
}
