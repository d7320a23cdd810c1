pointer_size <- .Machine$sizeof.pointer

test_that("successive parses hand arg_init the count, private copies of the first `count` arguments and the table's older slots", {
  # One table across the steps: which slots a step leaves alone, and when a
  # step asks for a bigger table, only shows across calls.
  steps <- list(
    list(args = c("-a", "b", "--cc", "ignored"), count = 3L, alloc = 3,
         argv = c("-a", "b", "--cc"), trailing = character(), allocCnt = 1L),
    list(args = c("x", "y", "z"), count = 1L, alloc = NULL,
         argv = "x", trailing = c("b", "--cc"), allocCnt = 1L),
    list(args = character(), count = 0L, alloc = NULL,
         argv = character(), trailing = c("x", "b", "--cc"), allocCnt = 1L),
    list(args = "unread", count = -2L, alloc = NULL,
         argv = character(), trailing = c("x", "b", "--cc"), allocCnt = 1L),
    list(args = c("p", "q", "r", "s", "t"), count = 5L, alloc = 5,
         argv = c("p", "q", "r", "s", "t"), trailing = character(), allocCnt = 2L),
    list(args = "u", count = 1L, alloc = NULL,
         argv = "u", trailing = c("q", "r", "s", "t"), allocCnt = 2L),
    list(args = c("v", "w", "x", "y", "z"), count = 5L, alloc = NULL,
         argv = c("v", "w", "x", "y", "z"), trailing = character(), allocCnt = 2L)
  )
  seen <- in_module(function(steps) {
    lapply(seq_along(steps), function(i) {
      rarg_parse(steps[[i]]$args, paste0("req", i), paste0("opt", i),
                 paste0("msg", i), count = steps[[i]]$count)
      list(log = calls(), module = module())
    })
  }, steps = steps)

  for (i in seq_along(steps)) {
    step <- steps[[i]]
    got <- seen[[i]]
    label <- sprintf("step %d (count %d)", i, step$count)
    expect_identical(call_names(got$log),
                     c(if (!is.null(step$alloc)) "vop_callocs", "strReplace", "strReplace", "arg_init"),
                     label = label)
    if (!is.null(step$alloc))
      expect_equal(one_call(got$log, "vop_callocs")[c("count", "size")],
                   list(count = step$alloc, size = pointer_size), label = label)
    replaced <- Filter(function(e) e$fn == "strReplace", got$log)
    previous <- if (i == 1) c(NA_character_, NA_character_) else paste0(c("req", "opt"), i - 1)
    expect_identical(vapply(replaced, `[[`, "", "old"), previous, label = label)
    expect_identical(vapply(replaced, `[[`, "", "text"), paste0(c("req", "opt"), i), label = label)

    init <- one_call(got$log, "arg_init")
    expect_identical(init$argc, step$count, label = label)
    expect_identical(init$argv, step$argv, label = label)
    expect_identical(init$trailing, step$trailing, label = label)
    expect_identical(c(init$required, init$optional), paste0(c("req", "opt"), i), label = label)
    # Texts must outlive the call, so none may be R's own string memory.
    expect_identical(init$shared, 0L, label = label)
    expect_true(init$block, label = label)
    expect_identical(got$module, list(allocCnt = step$allocCnt, msg = paste0("msg", i)),
                     label = label)
  }
})

test_that("the first parse asks for a table of `count` pointers once, whatever the count", {
  # Each case needs a module that has never parsed.
  cases <- list(
    list(count = 0L, argv = character()),
    list(count = -3L, argv = character()),
    list(count = 2L, argv = c("a", "b"))
  )
  for (case in cases) {
    got <- in_module(function(count) {
      rarg_parse(c("a", "b"), count = count)
      list(log = calls(), module = module())
    }, count = case$count)
    label <- sprintf("first parse with count %d", case$count)
    expect_identical(call_names(got$log), c("vop_callocs", "strReplace", "strReplace", "arg_init"),
                     label = label)
    alloc <- one_call(got$log, "vop_callocs")
    expect_identical(alloc$size, as.double(pointer_size), label = label)
    if (case$count >= 0) expect_identical(alloc$count, as.double(case$count), label = label)
    init <- one_call(got$log, "arg_init")
    expect_identical(init$argc, case$count, label = label)
    expect_identical(init$argv, case$argv, label = label)
    expect_identical(got$module$allocCnt, 1L, label = label)
  }
})

test_that("texts and statuses pass between R and the parser unchanged", {
  latin1 <- as.raw(c(0x63, 0x61, 0x66, 0xe9))
  utf8 <- as.raw(c(0xc3, 0xa9, 0x74, 0xc3, 0xa9))
  statuses <- c(0:4, 77L)
  got <- in_module(function(latin1, utf8, statuses) {
    args <- c(NA, rawToChar(latin1), rawToChar(utf8), "plain")
    Encoding(args[2]) <- "latin1"
    Encoding(args[3]) <- "UTF-8"
    rarg_parse(args, spec1 = c("req", "ignored"), spec2 = c("opt", "ignored"),
               message = c("msg", "ignored"))
    init <- Filter(function(e) e$fn == "arg_init", calls())[[1]]
    state <- module()
    returned <- vapply(statuses, function(status) {
      configure(status = status)
      rarg_parse("a")
    }, 1L)
    list(argv = lapply(init$argv, charToRaw), specs = c(init$required, init$optional),
         module = state, returned = returned)
  }, latin1 = latin1, utf8 = utf8, statuses = statuses)
  expect_identical(got$argv, list(charToRaw("NA"), latin1, utf8, charToRaw("plain")))
  expect_identical(got$specs, c("req", "opt"))
  expect_identical(got$module$msg, "msg")
  expect_identical(got$returned, statuses)
})

test_that("the usage callback shows the message of the parse under way", {
  got <- in_module(function() {
    configure(usage = TRUE)
    lapply(c("first message", "second message"), function(message) {
      rarg_parse("a", message = message)
      calls()
    })
  })
  for (i in 1:2) {
    log <- got[[i]]
    expect_identical(tail(call_names(log), 2), c("arg_init", "usage"))
    expect_identical(one_call(log, "usage")$message, c("first message", "second message")[i])
  }
})

test_that("each query reaches the parser routine of its name and turns the answer into R", {
  cases <- list(
    list(call = quote(rarg_get("alpha")), answer = list(value = "v1"),
         fn = "arg_getPos", args = list(name = "alpha", position = 1L), result = "v1"),
    list(call = quote(rarg_getPos("alpha", 1L)), answer = list(value = "v1"),
         fn = "arg_getPos", args = list(name = "alpha", position = 1L), result = "v1"),
    list(call = quote(rarg_getPos(c("beta", "extra"), 3)), answer = list(value = "v3"),
         fn = "arg_getPos", args = list(name = "beta", position = 3L), result = "v3"),
    list(call = quote(rarg_get("none")), answer = list(value = NULL),
         fn = "arg_getPos", args = list(name = "none", position = 1L), result = NA_character_),
    list(call = quote(rarg_getPos("none", 2L)), answer = list(value = NULL),
         fn = "arg_getPos", args = list(name = "none", position = 2L), result = NA_character_),
    list(call = quote(rarg_present("gamma")), answer = list(present = 1L),
         fn = "arg_present", args = list(name = "gamma"), result = TRUE),
    list(call = quote(rarg_present(c("delta", "extra"))), answer = list(present = 0L),
         fn = "arg_present", args = list(name = "delta"), result = FALSE),
    list(call = quote(rarg_isInit()), answer = list(isInit = 1L),
         fn = NULL, args = NULL, result = TRUE),
    list(call = quote(rarg_isInit()), answer = list(isInit = 0L),
         fn = NULL, args = NULL, result = FALSE)
  )
  got <- in_module(function(cases) {
    lapply(cases, function(case) {
      do.call(configure, case$answer)
      result <- eval(case$call)
      list(result = result, log = calls())
    })
  }, cases = cases)
  for (i in seq_along(cases)) {
    case <- cases[[i]]
    label <- deparse(case$call)
    expect_identical(got[[i]]$result, case$result, label = label)
    expect_identical(call_names(got[[i]]$log), c("arg_isInit", case$fn), label = label)
    if (!is.null(case$fn))
      expect_identical(got[[i]]$log[[2]][-1], case$args, label = label)
  }
})

test_that("queries before a successful parse print one guard line, return NULL and ask nothing more", {
  queries <- list(quote(rarg_get("alpha")), quote(rarg_getPos("alpha", 2L)),
                  quote(rarg_present("alpha")))
  got <- in_module(function(queries) {
    configure(isInit = 0L)
    lapply(queries, function(query) c(with_stderr(eval(query)), list(log = calls())))
  }, queries = queries)
  for (i in seq_along(queries)) {
    label <- deparse(queries[[i]])
    expect_null(got[[i]]$value, label = label)
    expect_identical(got[[i]]$lines, "Error: arg_init()/arg_try() has not been called",
                     label = label)
    expect_identical(call_names(got[[i]]$log), "arg_isInit", label = label)
  }
})

test_that("a failed allocation raises 'out of memory' and keeps the previous parse", {
  got <- in_module(function() {
    rarg_parse(c("a", "b"), "req1", "opt1", "msg1")
    calls()
    configure(failAlloc = TRUE)
    error <- failure(rarg_parse(c("c", "d", "e"), "req2", "opt2", "msg2"))
    failed <- list(error = error, log = calls(), module = module())
    configure()
    rarg_parse(count = 0L, spec1 = "req3", spec2 = "opt3", message = "msg3")
    list(failed = failed, after = calls())
  })
  expect_identical(got$failed$error, "out of memory")
  expect_identical(call_names(got$failed$log), "vop_callocs")
  expect_identical(one_call(got$failed$log, "vop_callocs")$count, 3)
  expect_identical(got$failed$module, list(allocCnt = 2L, msg = "msg1"))

  replaced <- Filter(function(e) e$fn == "strReplace", got$after)
  expect_identical(vapply(replaced, `[[`, "", "old"), c("req1", "opt1"))
  init <- one_call(got$after, "arg_init")
  expect_identical(init$trailing, c("a", "b"))
  expect_true(init$block)
})

test_that("a failed allocation on the first parse leaves no table behind", {
  got <- in_module(function() {
    configure(failAlloc = TRUE)
    error <- failure(rarg_parse(c("a", "b")))
    failed <- list(error = error, log = calls())
    configure()
    rarg_parse("c")
    list(failed = failed, after = calls(), module = module())
  })
  expect_identical(got$failed$error, "out of memory")
  expect_identical(call_names(got$failed$log), "vop_callocs")
  expect_identical(call_names(got$after), c("vop_callocs", "strReplace", "strReplace", "arg_init"))
  expect_identical(one_call(got$after, "arg_init")$argv, "c")
  expect_identical(got$module, list(allocCnt = 2L, msg = "usage text"))
})

test_that("rejected calls name the offending argument and change nothing", {
  cases <- list(
    list(call = quote(rarg_parse(1:2, count = 2L)), arg = "args"),
    list(call = quote(rarg_parse(NULL, count = 1L)), arg = "args"),
    list(call = quote(rarg_parse("a", count = 2L)), arg = "args"),
    list(call = quote(rarg_parse(list("a", "b"), count = 2L)), arg = "args"),
    list(call = quote(rarg_parse("a", spec1 = character())), arg = "spec1"),
    list(call = quote(rarg_parse("a", spec1 = 1)), arg = "spec1"),
    list(call = quote(rarg_parse("a", spec2 = NULL)), arg = "spec2"),
    list(call = quote(rarg_parse("a", spec2 = list("opt"))), arg = "spec2"),
    list(call = quote(rarg_parse("a", message = character())), arg = "message"),
    list(call = quote(rarg_parse("a", message = NA)), arg = "message"),
    list(call = quote(rarg_get(1L)), arg = "name"),
    list(call = quote(rarg_getPos(character(), 1L)), arg = "name"),
    list(call = quote(rarg_present(NULL)), arg = "name"),
    list(call = quote(rarg_present(factor("a"))), arg = "name"),
    # Last, as accepting it would start a parse.
    list(call = quote(rarg_parse(1L, count = 0L)), arg = "args")
  )
  got <- in_module(function(cases) {
    rarg_parse(c("a", "b"), "req0", "opt0", "msg0")
    calls()
    before <- module()
    rows <- lapply(cases, function(case) {
      list(error = failure(eval(case$call)), log = calls(), module = module())
    })
    rarg_parse(count = 0L)
    list(before = before, rows = rows, after = calls())
  }, cases = cases)
  for (i in seq_along(cases)) {
    label <- deparse(cases[[i]]$call)
    row <- got$rows[[i]]
    expect_match(row$error, paste0("`", cases[[i]]$arg, "`"), fixed = TRUE, label = label)
    # The queries check with the parser whether there is anything to ask
    # before they look at the name.
    expected <- if (cases[[i]]$arg == "name") "arg_isInit" else character()
    expect_identical(call_names(row$log), expected, label = label)
    expect_identical(row$module, got$before, label = label)
  }
  replaced <- Filter(function(e) e$fn == "strReplace", got$after)
  expect_identical(vapply(replaced, `[[`, "", "old"), c("req0", "opt0"))
  expect_identical(one_call(got$after, "arg_init")$trailing, c("a", "b"))
})
