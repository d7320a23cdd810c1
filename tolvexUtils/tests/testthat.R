library(testthat)
library(tolvexUtils)

test_check("tolvexUtils")
