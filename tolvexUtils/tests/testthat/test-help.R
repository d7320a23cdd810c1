# The layout routines of a declaration model: what they refuse, and widths
# out of range taken as the nearest of 1 and 1000.

test_that("the layout routines refuse what is not a model or a width, by name", {
  model <- declare_model("file", "-v", help = c("-v" = "say more"), prog = "tool")
  calls <- list(
    list(quote(model_help(NULL)), "`model`"),
    list(quote(model_help("tool")), "`model`"),
    list(quote(model_complaint(list(), 80)), "`model`"),
    list(quote(model_usage_line(1)), "`model`"),
    list(quote(model_help(model, NA)), "`width`"),
    list(quote(model_help(model, NaN)), "`width`"),
    list(quote(model_help(model, "80")), "`width`"),
    list(quote(model_help(model, c(40, 80))), "`width`"),
    list(quote(model_complaint(model, NULL)), "`width`")
  )
  for (case in calls)
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})

test_that("widths out of range are the nearest of 1 and 1000", {
  model <- declare_model("file", "--level:1", help = c("--level" = strrep("word ", 400)),
                         prog = "tool")
  cases <- list(list(-5L, 1L), list(0, 1L), list(-Inf, 1L), list(1e6, 1000L),
                list(Inf, 1000L), list(.Machine$integer.max, 1000L), list(40.9, 40L))
  for (case in cases) {
    label <- format(case[[1]])
    expect_identical(model_help(model, case[[1]]), model_help(model, case[[2]]), label = label)
    expect_identical(model_complaint(model, case[[1]]), model_complaint(model, case[[2]]),
                     label = label)
  }
  expect_true(all(nchar(model_help(model, 1e6)) <= 1000L))
  expect_identical(model_usage_line(model), "Usage: tool FILE [--level VALUE]")
})
