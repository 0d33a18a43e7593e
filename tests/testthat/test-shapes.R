# The ordinary call shapes, which the transforms recognise in their own
# bodies, against the checked road of the same arguments and against the
# references; and the conventions that both roads share.
set.seed(20240613)

# The checked road of each transform, taking the same arguments.
roads <- list(
  fft_c2c = function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
    qorva:::qrv_fourier(x, 0L, TRUE, "a complex transform", axes, n, inverse, norm, workers, NULL),
  fft_full = function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
    qorva:::qrv_fourier(x, 0L, FALSE, "the full spectrum of a real input", axes, n, inverse, norm,
                        workers, NULL),
  fft_r2c = function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
    qorva:::qrv_fourier(x, 1L, FALSE, "a real-to-complex transform", axes, n, inverse, norm,
                        workers, NULL),
  fft_c2r = function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = NULL)
    qorva:::qrv_c2r(x, n, axes, inverse, norm, workers, NULL),
  dct = function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL)
    qorva:::qrv_r2r(x, 0L, type, axes, n, norm, ortho, workers, "a DCT", NULL),
  dst = function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL)
    qorva:::qrv_r2r(x, 1L, type, axes, n, norm, ortho, workers, "a DST", NULL)
)

z <- rcomplex(64)
r <- rnorm(64)
h <- fft_r2c(r)
m <- matrix(rcomplex(24), 4, 6)
mr <- matrix(rnorm(24), 4, 6)
a3 <- array(rcomplex(24), c(2, 3, 4))
a3r <- array(rnorm(24), c(2, 3, 4))
a1 <- array(rcomplex(8), 8)

test_that("every ordinary call shape gives the checked road's numbers and the reference's", {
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
    # One argument besides a plain vector, each argument in turn.
    list("fft_c2c", list(z, workers = NULL), ref_c2c(z, 1, 64)),
    list("fft_c2c", list(z, norm = "none"), ref_c2c(z, 1, 64)),
    list("fft_r2c", list(r, axes = 1), ref_r2c(r, 1, 64)),
    list("fft_r2c", list(r, inverse = TRUE), ref_r2c(r, 1, 64, TRUE)),
    list("fft_full", list(r, n = 70), ref_c2c(r, 1, 70)),
    list("dct", list(r, norm = "ortho"), ref_r2r(r, 1, 64, FALSE, 2, TRUE) / sqrt(128)),
    list("dct", list(r, ortho = TRUE), ref_r2r(r, 1, 64, FALSE, 2, TRUE)),
    list("dst", list(r, ortho = NULL), ref_r2r(r, 1, 64, TRUE, 2)),
    list("dst", list(r, type = 1L), ref_r2r(r, 1, 64, TRUE, 1)),
    # Several arguments, and arrays with arguments.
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
    expect_identical(got, do.call(roads[[cs[[1]]]], cs[[2]]))
    # The references are arrays also for a plain vector.
    expect_identical(dim(got), if (!is.null(dim(cs[[2]][[1]]))) dim(cs[[3]]))
    expect_close(got, cs[[3]], length(cs[[3]]))
  }
})

test_that("every bad argument gets the checked road's error on every shape", {
  bad <- list(
    axes = list(TRUE, 1.5, 0, 3, NA, "a", c(1, 1), numeric(0)),
    n = list(-1, 1.5, NA, Inf, "a", c(1, 2, 3), 2^31 - 0.5),
    inverse = list(NA, 1, "yes", c(TRUE, FALSE), NULL),
    norm = list("full", NA_character_, 1, c("n", "n"), NULL, "N"),
    workers = list(1.5, NA, "a", 2^31, c(1, 1), TRUE, -2^31),
    type = list(0, 5, 2.5, NA, "2"),
    ortho = list(NA, "yes", 1, c(TRUE, TRUE))
  )
  inputs <- list(fft_c2c = list(z, m, a3), fft_full = list(r, mr), fft_r2c = list(r, mr, a3r),
                 fft_c2r = list(h, m, a3), dct = list(r, mr, a3r), dst = list(r, mr))
  for (f in names(inputs)) for (x in inputs[[f]]) for (arg in names(bad)) {
    if (!arg %in% names(formals(roads[[f]]))) next
    for (value in bad[[arg]]) {
      args <- list(x)
      if (f == "fft_c2r" && arg != "n") args$n <- 8
      args[arg] <- list(value)
      want <- tryCatch(do.call(roads[[f]], args), error = function(e) e)
      got <- tryCatch(do.call(f, args), error = function(e) e)
      # A value bad for one rank may suit another (axes = 3 of a 3-d array).
      if (!inherits(want, "error") && length(dim(x)) == 3L) {
        expect_identical(got, want)
        next
      }
      expect_s3_class(want, "qorva_error")
      expect_identical(class(got), class(want))
      expect_identical(conditionMessage(got), conditionMessage(want))
      expect_identical(got$status, want$status)
    }
  }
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

test_that("an output extent that R's dim cannot hold is refused before the work", {
  cnd <- expect_qorva_error(fft_c2c(matrix(0i, 1, 1), n = c(2^31, 0)), 3L,
                            "an output extent exceeds 2147483647, the largest extent of an R array",
                            "overflow")
  expect_identical(conditionCall(cnd)[[1]], quote(fft_c2c))
  expect_qorva_error(dct(matrix(0, 1, 1), n = c(0, 2^31)), 3L, NULL, "overflow")
  expect_qorva_error(fft_c2r(matrix(0i, 1, 1), n = c(0, 2^31)), 3L, NULL, "overflow")
  expect_identical(dim(fft_c2c(matrix(0i, 1, 1), n = c(2^31 - 1, 0))), c(2147483647L, 0L))
})

test_that("misleading habits get messages that name what the function takes", {
  expect_qorva_error(fft_c2c(z, TRUE), 1L,
                     "`axes` must be a non-empty vector of whole numbers; did you mean `inverse = TRUE`?")
  expect_qorva_error(fft_r2c(r, FALSE), 1L,
                     "`axes` must be a non-empty vector of whole numbers; did you mean `inverse = FALSE`?")
  expect_qorva_error(fft_c2c(NULL), 1L,
                     "`x` must be a complex or real (numeric) vector or array for a complex transform")
  expect_qorva_error(qorva_set_workers(1e10), 1L,
                     "`n` must be one whole number between -2147483647 and 2147483647")
})

test_that("constants are written only into bodies that never assign to them", {
  f <- qorva:::qrv_inline(function(x) if (kind == qrv_kind_r2c) x + half else x, list(kind = 1L, half = 2))
  expect_identical(body(f), quote(if (1L == 1L) x + 2 else x))
  for (g in list(function(x) { kind <- x; kind }, function(x) { names(kind) <- x },
                 function(x) for (kind in x) NULL, function(x) qrv_norm_n <<- x))
    expect_error(qorva:::qrv_inline(g, list(kind = 1L)), "the body assigns to (kind|qrv_norm_n)")
})
