library(testthat)
library(tolvexArg)

test_check("tolvexArg")
