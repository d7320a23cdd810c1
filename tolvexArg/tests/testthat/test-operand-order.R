# Operands the parser could not tell apart on a command line are the
# script's mistake, found when arg_parse() reads its entries and named as
# the script wrote them.

test_that("operands that cannot be told apart are refused, named as written", {
  host <- arg_operand("host", required = FALSE)
  refused <- list(
    list(list(host, arg_operand("cmd"), arg_operand("rest:...")),
         "operand 'host' is optional before a required one, so where the remainder 'rest:...' starts"),
    list(list(arg_operand("rest:..."), arg_operand("x")),
         "operand 'rest:...' leaves no way to tell which words belong to the operands after it"),
    list(list(arg_operand("a:+"), arg_operand("b:+")),
         "operand 'a:+' leaves no way to tell which words belong to the operands after it")
  )
  for (case in refused) {
    expect_error(do.call(arg_parse, c(case[[1]], list(args = c("a", "b", "c")))), case[[2]],
                 fixed = TRUE, class = "tolvexArg_declaration_error", label = case[[2]])
    expect_error(arg_parse(commands = list(x = case[[1]]), args = "x"),
                 paste0("command 'x': ", case[[2]]), fixed = TRUE,
                 class = "tolvexArg_declaration_error", label = case[[2]])
  }
  # Without the remainder, the optional operand takes a word when one is left.
  expect_identical(arg_parse(host, arg_operand("cmd"), args = "a"), list(host = NULL, cmd = "a"))
  expect_identical(arg_parse(host, arg_operand("cmd"), args = c("a", "b")),
                   list(host = "a", cmd = "b"))
})
