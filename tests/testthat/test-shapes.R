# Every call shape of the transforms against the references, the refusal
# of each bad argument, and the conventions of all six functions: which
# attributes a result keeps, classed inputs, the order of the checks and
# missing arguments passed on by a wrapper.
set.seed(20240613)

z <- rcomplex(64)
r <- rnorm(64)
h <- fft_r2c(r)
m <- matrix(rcomplex(24), 4, 6)
mr <- matrix(rnorm(24), 4, 6)
a3 <- array(rcomplex(24), c(2, 3, 4))
a3r <- array(rnorm(24), c(2, 3, 4))
a1 <- array(rcomplex(8), 8)

test_that("every call shape gives the reference's numbers, with a dim only for an array", {
  nf <- function(k) c(none = 1, ortho = 1 / sqrt(k), n = 1 / k)
  cases <- list(
    list("fft_c2c", list(z), ref_c2c(z, 1, 64)),
    list("fft_c2c", list(z, inverse = TRUE), ref_c2c(z, 1, 64, TRUE)),
    list("fft_c2c", list(z, axes = 1), ref_c2c(z, 1, 64)),
    list("fft_c2c", list(z, n = 64), ref_c2c(z, 1, 64)),
    list("fft_c2c", list(z, n = 100), ref_c2c(z, 1, 100)),
    list("fft_c2c", list(z, n = 30L), ref_c2c(z, 1, 30)),
    list("fft_c2c", list(z, norm = "ortho"), ref_c2c(z, 1, 64) * nf(64)[["ortho"]]),
    list("fft_c2c", list(z, norm = "n", inverse = TRUE), ref_c2c(z, 1, 64, TRUE) / 64),
    list("fft_c2c", list(z, workers = 1), ref_c2c(z, 1, 64)),
    list("fft_c2c", list(r), ref_c2c(r, 1, 64)),
    list("fft_c2c", list(m), ref_c2c(m, 1:2, c(4, 6))),
    list("fft_c2c", list(m, axes = 1), ref_c2c(m, 1, 4)),
    list("fft_c2c", list(m, axes = 2, n = 8), ref_c2c(m, 2, 8)),
    list("fft_c2c", list(m, axes = 1:2, n = c(3, 7)), ref_c2c(m, 1:2, c(3, 7))),
    list("fft_full", list(r), ref_c2c(r, 1, 64)),
    list("fft_full", list(mr, axes = 2, inverse = TRUE), ref_c2c(mr, 2, 6, TRUE)),
    list("fft_r2c", list(r), ref_r2c(r, 1, 64)),
    list("fft_r2c", list(r, n = 100), ref_r2c(r, 1, 100)),
    list("fft_r2c", list(r, norm = "n"), ref_r2c(r, 1, 64) / 64),
    list("fft_r2c", list(mr), ref_r2c(mr, 1:2, c(4, 6))),
    list("fft_r2c", list(mr, axes = 1, n = 5), ref_r2c(mr, 1, 5)),
    list("fft_c2r", list(h, 64), ref_c2r(h, 1, 64)),
    list("fft_c2r", list(h, n = 63, norm = "n"), ref_c2r(h, 1, 63) / 63),
    list("fft_c2r", list(h, 64, inverse = FALSE), ref_c2r(h, 1, 64, FALSE)),
    list("fft_c2r", list(m, 10), ref_c2r(m, 1:2, c(4, 10))),
    list("fft_c2r", list(m, 6, axes = 1), ref_c2r(m, 1, 6)),
    list("dct", list(r), ref_r2r(r, 1, 64, FALSE, 2)),
    list("dct", list(r, type = 3), ref_r2r(r, 1, 64, FALSE, 3)),
    list("dct", list(r, type = 1, n = 40), ref_r2r(r, 1, 40, FALSE, 1)),
    list("dct", list(r, norm = "n"), ref_r2r(r, 1, 64, FALSE, 2) / 128),
    list("dct", list(r, norm = "ortho", ortho = FALSE), ref_r2r(r, 1, 64, FALSE, 2) / sqrt(128)),
    list("dct", list(mr, type = 4, axes = 2), ref_r2r(mr, 2, 6, FALSE, 4)),
    list("dst", list(r), ref_r2r(r, 1, 64, TRUE, 2)),
    list("dst", list(r, type = 4, ortho = TRUE), ref_r2r(r, 1, 64, TRUE, 4, TRUE)),
    list("dst", list(mr, n = c(5, 3)), ref_r2r(mr, 1:2, c(5, 3), TRUE, 2)),
    list("fft_c2c", list(z, workers = NULL), ref_c2c(z, 1, 64)),
    # NULL given where it is the default.
    list("fft_c2c", list(m, axes = NULL, n = NULL, workers = NULL), ref_c2c(m, 1:2, c(4, 6))),
    list("fft_r2c", list(r, axes = NULL, n = NULL), ref_r2c(r, 1, 64)),
    list("fft_c2r", list(m, 10, axes = NULL, workers = NULL), ref_c2r(m, 1:2, c(4, 10))),
    list("dst", list(mr, axes = NULL, n = NULL, ortho = NULL, workers = NULL),
         ref_r2r(mr, 1:2, c(4, 6), TRUE, 2)),
    list("fft_c2c", list(z, norm = "none"), ref_c2c(z, 1, 64)),
    list("fft_r2c", list(r, axes = 1), ref_r2c(r, 1, 64)),
    list("fft_r2c", list(r, inverse = TRUE), ref_r2c(r, 1, 64, TRUE)),
    list("fft_full", list(r, n = 70), ref_c2c(r, 1, 70)),
    list("dct", list(r, norm = "ortho"), ref_r2r(r, 1, 64, FALSE, 2, TRUE) / sqrt(128)),
    list("dct", list(r, ortho = TRUE), ref_r2r(r, 1, 64, FALSE, 2, TRUE)),
    list("dst", list(r, ortho = NULL), ref_r2r(r, 1, 64, TRUE, 2)),
    list("dst", list(r, type = 1L), ref_r2r(r, 1, 64, TRUE, 1)),
    list("fft_c2c", list(z, inverse = TRUE, norm = "ortho"), ref_c2c(z, 1, 64, TRUE) / 8),
    list("fft_c2c", list(m, inverse = TRUE), ref_c2c(m, 1:2, c(4, 6), TRUE)),
    list("fft_c2r", list(h, 64, norm = "ortho"), ref_c2r(h, 1, 64) / 8),
    list("dct", list(r, norm = "ortho", ortho = TRUE), ref_r2r(r, 1, 64, FALSE, 2, TRUE) / sqrt(128)),
    list("fft_c2c", list(m, axes = c(1, 2), norm = "n"), ref_c2c(m, 1:2, c(4, 6)) / 24),
    list("fft_c2c", list(a3, axes = 2, inverse = TRUE), ref_c2c(a3, 2, 3, TRUE)),
    list("fft_c2c", list(a1, norm = "ortho"), ref_c2c(a1, 1, 8) / sqrt(8)),
    list("fft_c2c", list(m, n = c(2, 9), inverse = TRUE), ref_c2c(m, 1:2, c(2, 9), TRUE)),
    list("fft_r2c", list(mr, axes = 2, norm = "n"), ref_r2c(mr, 2, 6) / 6),
    list("fft_full", list(mr), ref_c2c(mr, 1:2, c(4, 6))),
    list("fft_c2r", list(m, 7, axes = 2, norm = "n"), ref_c2r(m, 2, 7) / 7),
    list("fft_c2r", list(m, 9, inverse = FALSE), ref_c2r(m, 1:2, c(4, 9), FALSE)),
    list("dct", list(mr, type = 3, n = c(5, 3)), ref_r2r(mr, 1:2, c(5, 3), FALSE, 3)),
    list("dst", list(a3r, axes = 3, ortho = TRUE), ref_r2r(a3r, 3, 4, TRUE, 2, TRUE))
  )
  for (cs in cases) {
    got <- do.call(cs[[1]], cs[[2]])
    # The references are arrays also for a plain vector.
    expect_identical(dim(got), if (!is.null(dim(cs[[2]][[1]]))) dim(cs[[3]]))
    expect_close(got, cs[[3]], length(cs[[3]]))
  }
})

test_that("every bad argument gets its classed error on every shape", {
  workers_msg <- paste(
    "`workers` must be NULL or one whole number within the 32-bit integer range:",
    "a thread count, 0 for the default of qorva_set_workers(),",
    "or a negative count back from the hardware threads (-1: all)")
  # Each bad value with its message; %d is the number of dimensions of x.
  bad <- list(
    axes = list(list(TRUE, "`axes` must be a non-empty vector of whole numbers"),
                list(1.5, "`axes` must be a non-empty vector of whole numbers"),
                list(NA, "`axes` must be a non-empty vector of whole numbers"),
                list("a", "`axes` must be a non-empty vector of whole numbers"),
                list(numeric(0), "`axes` must be a non-empty vector of whole numbers"),
                list(0, "`axes` must lie between 1 and %d, the number of dimensions of `x`"),
                list(4, "`axes` must lie between 1 and %d, the number of dimensions of `x`"),
                list(c(1, 1), "`axes` must not repeat an axis")),
    n = list(list(-1), list(1.5), list(NA), list(Inf), list("a"), list(c(1, 2, 3, 4)),
             list(2^31 - 0.5)),
    inverse = lapply(list(NA, 1, "yes", c(TRUE, FALSE), NULL),
                     function(v) list(v, "`inverse` must be TRUE or FALSE")),
    norm = lapply(list("full", NA_character_, 1, c("n", "n"), NULL, "N", ""),
                  function(v) list(v, '`norm` must be "none", "ortho" or "n"')),
    workers = lapply(list(1.5, NA, "a", 2^31, c(1, 1), TRUE, -2^31),
                     function(v) list(v, workers_msg)),
    type = lapply(list(0, 5, 2.5, NA, "2", NULL),
                  function(v) list(v, "`type` must be 1, 2, 3 or 4")),
    ortho = lapply(list(NA, "yes", 1, c(TRUE, TRUE)),
                   function(v) list(v, "`ortho` must be NULL, TRUE or FALSE"))
  )
  inputs <- list(fft_c2c = list(z, m, a3), fft_full = list(r, mr), fft_r2c = list(r, mr, a3r),
                 fft_c2r = list(h, m, a3), dct = list(r, mr, a3r), dst = list(r, mr))
  for (f in names(inputs)) for (x in inputs[[f]]) for (arg in names(bad)) {
    if (!arg %in% names(formals(f))) next
    for (b in bad[[arg]]) {
      args <- list(x)
      if (f == "fft_c2r" && arg != "n") args$n <- 8
      args[arg] <- list(b[[1]])
      msg <- if (arg == "n") {
        if (f == "fft_c2r") "`n` must be one non-negative whole number, or one per transformed axis: %d here"
        else "`n` must hold one non-negative whole number per transformed axis: %d here"
      } else {
        b[[2]]
      }
      msg <- sub("%d", max(length(dim(x)), 1L), msg, fixed = TRUE)
      if (arg == "axes" && isTRUE(b[[1]]) && startsWith(f, "fft"))
        msg <- paste0(msg, "; did you mean `inverse = TRUE`?")
      cnd <- expect_qorva_error(do.call(f, args), 1L, msg, "invalid")
      expect_identical(conditionCall(cnd)[[1]], as.name(f))
    }
  }
})

test_that("with several bad arguments the first in the order of the formals is reported", {
  # One bad value per argument, and the start of its message.
  bad <- list(x = list("a", "`x` must be"), type = list(9, "`type`"), axes = list(0, "`axes`"),
              n = list(-1, "`n`"), inverse = list(NA, "`inverse`"), norm = list("full", "`norm`"),
              ortho = list(NA, "`ortho`"), workers = list(NA, "`workers`"))
  xs <- list(fft_c2c = m, fft_full = mr, fft_r2c = r, fft_c2r = h, dct = mr, dst = r)
  for (f in names(xs)) {
    formal <- names(formals(f))
    for (i in seq_along(formal)) for (j in seq_along(formal)) {
      if (i >= j) next
      args <- list(xs[[f]])
      if (f == "fft_c2r") args$n <- 8
      args[[formal[i]]] <- bad[[formal[i]]][[1]]
      args[[formal[j]]] <- bad[[formal[j]]][[1]]
      cnd <- expect_qorva_error(do.call(f, args), 1L, NULL)
      expect_true(startsWith(conditionMessage(cnd), bad[[formal[i]]][[2]]),
                  info = paste(f, formal[i], formal[j], conditionMessage(cnd)))
    }
    # A missing x comes before every other argument.
    args <- lapply(setNames(nm = formal[-1]), function(a) bad[[a]][[1]])
    expect_qorva_error(do.call(f, args), 1L, "`x`, the vector or array to transform, is missing",
                       "invalid")
    # Arguments are also read in that order: the first one given is forced first.
    args <- c(list(xs[[f]]), lapply(setNames(nm = formal[-1]), function(a) call("stop", a)))
    cnd <- tryCatch(eval(as.call(c(as.name(f), args))), error = function(e) e)
    expect_identical(conditionMessage(cnd), formal[2])
  }
  # A bad n for fft_c2r is counted against the axes as listed.
  expect_qorva_error(fft_c2r(m, n = c(4, 5), axes = "a"), 1L,
                     "`n` must be one non-negative whole number, or one per transformed axis: 1 here")
  expect_qorva_error(fft_c2r(m, n = c(4, 5), axes = c(1, 1)), 1L, "`axes` must not repeat an axis")
})

test_that("an argument that a wrapper passes on missing keeps its default on every road", {
  on.exit(qorva_set_workers(1))
  inputs <- list(r, as.Date("2024-01-01") + 0:5, mr, setNames(1:6, letters[1:6]))
  for (w in c(1, 2)) {
    qorva_set_workers(w)
    for (f in c("fft_c2c", "fft_full", "fft_r2c", "fft_c2r", "dct", "dst")) {
      extra <- if (f == "fft_c2r") list(n = 8)
      for (arg in setdiff(names(formals(f)), c("x", "n"))) {
        wrap <- function(x, v) NULL
        body(wrap) <- as.call(c(as.name(f), quote(x), extra, setNames(list(quote(v)), arg)))
        for (x in inputs) expect_identical(wrap(x), do.call(f, c(list(x), extra)), info = paste(f, arg))
      }
    }
  }
  # fft_c2r has no default for n: a missing n is refused as when it is not given.
  wrap <- function(x, v) fft_c2r(x, n = v)
  expect_qorva_error(wrap(h), 1L, "`n`, the real output length of the last transformed axis, is missing")
  wrap <- function(x, v) fft_c2c(x, inverse = v)
  expect_identical(wrap(c(1, 2, 3, 4)), fft_c2c(c(1, 2, 3, 4)))
})

test_that("names and dimnames stay on the axes whose length the transform keeps", {
  v <- setNames(rcomplex(8), letters[1:8])
  expect_identical(names(fft_c2c(v)), letters[1:8])
  expect_identical(names(fft_c2c(v, inverse = TRUE, norm = "n")), letters[1:8])
  expect_null(names(fft_c2c(v, n = 6)))
  vr <- setNames(rnorm(8), letters[1:8])
  expect_identical(names(dct(vr)), letters[1:8])
  expect_identical(names(fft_full(vr)), letters[1:8])
  expect_null(names(fft_r2c(vr)))          # the halved axis
  expect_null(names(dst(vr, n = 9)))
  dn <- list(rows = paste0("r", 1:4), cols = paste0("c", 1:6))
  a <- matrix(rcomplex(24), 4, 6, dimnames = dn)
  ar <- matrix(rnorm(24), 4, 6, dimnames = dn)
  expect_identical(dimnames(fft_c2c(a)), dn)
  expect_equal(fft_c2c(a), stats::fft(a), tolerance = 1e-13)
  expect_equal(fft_c2c(a, axes = 1), stats::mvfft(a), tolerance = 1e-13)
  expect_identical(dimnames(fft_c2c(a, axes = 2, n = 8)), list(rows = dn$rows, cols = NULL))
  expect_identical(dimnames(fft_c2c(a, axes = c(2, 1), n = c(6, 3))),
                   list(rows = NULL, cols = dn$cols))
  expect_identical(dimnames(fft_r2c(ar)), list(rows = dn$rows, cols = NULL))
  expect_identical(dimnames(fft_r2c(ar, axes = c(2, 1))), list(rows = NULL, cols = dn$cols))
  expect_identical(dimnames(fft_c2r(a, 10)), list(rows = dn$rows, cols = NULL))
  expect_identical(dimnames(dct(ar, type = 3)), dn)
  expect_identical(dimnames(dst(ar, n = c(4, 5))), list(rows = dn$rows, cols = NULL))
  expect_identical(dimnames(fft_c2c(a, axes = 1, inverse = TRUE)), dn)
  expect_identical(dimnames(fft_c2c(a, n = c(4, 6))), dn)
  expect_identical(dimnames(fft_c2r(a, 7, axes = 1)), list(rows = NULL, cols = dn$cols))
  expect_identical(dimnames(dct(ar, axes = 2, norm = "ortho")), dn)
  expect_identical(names(fft_c2c(v, n = 8, norm = "ortho")), letters[1:8])
  expect_null(names(fft_c2r(setNames(rcomplex(5), letters[1:5]), 8)))
  # Other attributes are not kept.
  tsx <- ts(rnorm(8), frequency = 4)
  expect_null(attributes(fft_r2c(tsx)))
  expect_null(attributes(dct(tsx)))
})

test_that("a classed vector counts as the numbers beneath it in every function", {
  day <- as.Date("2024-01-01") + c(0, 3, 5, 6)
  secs <- as.difftime(c(1, 4, 2, 8), units = "secs")
  fac <- factor(c("b", "a", "c", "a"))
  for (x in list(day, secs, fac, as.POSIXct(day))) {
    plain <- as.double(unclass(x))
    expect_identical(fft_c2c(x), fft_c2c(plain))
    expect_identical(fft_full(x, norm = "n"), fft_full(plain, norm = "n"))
    expect_identical(fft_r2c(x), fft_r2c(plain))
    expect_identical(fft_c2r(x, 6), fft_c2r(plain, 6))
    expect_identical(dct(x), dct(plain))
    expect_identical(dst(x, type = 1), dst(plain, type = 1))
    expect_identical(qorva_check_fft(x), qorva_check_fft(plain))
    expect_identical(next_fast_len(x), next_fast_len(plain))
    expect_identical(prev_fast_len(x, real = TRUE), prev_fast_len(plain, real = TRUE))
    expect_null(attributes(fft_c2c(x)))
  }
  # As in stats::fft, a factor gives its codes.
  expect_equal(fft_c2c(fac), stats::fft(as.integer(fac)), tolerance = 1e-13)
  expect_qorva_error(fft_c2c(as.character(fac)), 1L,
                     "`x` must be a complex or real (numeric) vector or array for a complex transform")
})

test_that("ortho follows norm unless given", {
  x <- rnorm(9)
  for (type in 1:4) for (f in list(dct, dst)) {
    expect_identical(f(x, type = type, norm = "ortho"), f(x, type = type, norm = "ortho", ortho = TRUE))
    expect_identical(f(x, type = type, norm = "n"), f(x, type = type, norm = "n", ortho = FALSE))
    expect_identical(f(x, type = type), f(x, type = type, ortho = FALSE))
    mat <- sapply(1:6, function(j) f(replace(double(6), j, 1), type = type, norm = "ortho"))
    expect_lt(max(abs(crossprod(mat) - diag(6))), 1e-13)
  }
})

test_that("an output that R cannot hold is refused before the work", {
  cnd <- expect_qorva_error(fft_c2c(matrix(0i, 1, 1), n = c(2^31, 0)), 3L,
                            "an output extent exceeds 2147483647, the largest extent of an R array",
                            "overflow")
  expect_identical(conditionCall(cnd)[[1]], quote(fft_c2c))
  expect_qorva_error(dct(matrix(0, 1, 1), n = c(0, 2^31)), 3L, NULL, "overflow")
  expect_qorva_error(fft_c2r(matrix(0i, 1, 1), n = c(0, 2^31)), 3L, NULL, "overflow")
  expect_qorva_error(fft_r2c(matrix(0, 1, 1), n = c(0, 2^32 - 2)), 3L, NULL, "overflow")
  expect_identical(dim(fft_c2c(matrix(0i, 1, 1), n = c(2^31 - 1, 0))), c(2147483647L, 0L))
  expect_identical(dim(fft_r2c(matrix(0, 1, 1), n = c(0, 2^32 - 4))), c(0L, 2147483647L))
  # A vector's length: whatever its size, an n above 2^52 names n.
  fns <- c("fft_c2c", "fft_full", "fft_r2c", "fft_c2r", "dct", "dst")
  for (f in fns) for (big in c(2^52 + 1, 2^53, 2^64, 1e300)) {
    cnd <- expect_qorva_error(do.call(f, list(c(1, 2, 3), n = big)), 3L,
                              "`n` exceeds 2^52, the largest length of an R vector", "overflow")
    expect_identical(conditionCall(cnd)[[1]], as.name(f))
  }
})

test_that("misleading habits get messages that name what the function takes", {
  expect_qorva_error(fft_c2c(z, TRUE), 1L,
                     "`axes` must be a non-empty vector of whole numbers; did you mean `inverse = TRUE`?")
  expect_qorva_error(fft_r2c(r, FALSE), 1L,
                     "`axes` must be a non-empty vector of whole numbers; did you mean `inverse = FALSE`?")
  expect_qorva_error(fft_c2c(NULL), 1L,
                     "`x` must be a complex or real (numeric) vector or array for a complex transform")
  # NumPy's and SciPy's names of the norm modes, as they map in each direction.
  habits <- list(
    list(quote(fft_c2c(z, norm = "forward")), "forward", "n", "fft_c2c"),
    list(quote(fft_c2c(z, norm = "backward")), "backward", "none", "fft_c2c"),
    list(quote(fft_c2c(z, inverse = TRUE, norm = "forward")), "forward", "none", "fft_c2c"),
    list(quote(fft_c2c(z, inverse = TRUE, norm = "backward")), "backward", "n", "fft_c2c"),
    list(quote(fft_r2c(r, norm = "forward")), "forward", "n", "fft_c2c"),
    list(quote(fft_full(r, inverse = TRUE, norm = "backward")), "backward", "n", "fft_c2c"),
    list(quote(fft_c2r(h, 64, norm = "forward")), "forward", "none", "fft_c2c"),
    list(quote(fft_c2r(h, 64, norm = "backward")), "backward", "n", "fft_c2c"),
    list(quote(fft_c2r(h, 64, inverse = FALSE, norm = "forward")), "forward", "n", "fft_c2c"),
    list(quote(dct(r, norm = "forward")), "forward", "n", "dct"),
    list(quote(dst(r, type = 3, norm = "backward")), "backward", "none", "dct"))
  for (hb in habits) {
    expect_qorva_error(eval(hb[[1]]), 1L, sprintf(
      '`norm` must be "none", "ortho" or "n"; norm = "%s" of NumPy and SciPy is norm = "%s" here (see ?%s)',
      hb[[2]], hb[[3]], hb[[4]]), "invalid")
  }
  expect_qorva_error(qorva_set_workers(1e10), 1L,
                     "`n` must be one whole number between -2147483647 and 2147483647")
})
