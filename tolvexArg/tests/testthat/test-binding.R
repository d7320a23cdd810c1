# R_GetCCallable raises an R error for a routine the parser package does not
# register, but R keeps the module's library loaded, its routines already
# registered and reachable, with the slots from that lookup on still empty.

test_that("a routine missing from the parser package leaves the routines refusing, not crashing", {
  lib <- recorder_lib()
  got <- callr::r(function() {
    loaded <- tryCatch({ loadNamespace("tolvexArg"); "loaded" }, error = conditionMessage)
    dll <- getLoadedDLLs()[["tolvexArg"]]
    if (is.null(dll)) return(list(loaded = loaded, kept = FALSE))
    routines <- getDLLRegisteredRoutines(dll)$.Call
    attempt <- function(expr) tryCatch({ expr; "ran" }, error = conditionMessage)
    list(loaded = loaded, kept = TRUE,
         calls = c(parse = attempt(.Call(routines$rarg_parse, 1L, "a", "", "", "")),
                   isInit = attempt(.Call(routines$rarg_isInit)),
                   get = attempt(.Call(routines$rarg_get, "a")),
                   getPos = attempt(.Call(routines$rarg_getPos, "a", 1L)),
                   present = attempt(.Call(routines$rarg_present, "a"))))
  }, libpath = c(lib, dirname(find.package("tolvexArg"))),
  env = c(callr::rcmd_safe_env(), RECORDER_WITHOUT = "arg_present"))
  expect_match(got$loaded, "function 'arg_present' not provided by package 'tolvexUtils'", fixed = TRUE)
  expect_true(got$kept, label = "the library stays loaded")
  expect_identical(unname(got$calls),
                   rep("the parser routines of tolvexUtils are not available", 5))
})
