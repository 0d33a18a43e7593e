test_that("qrv_signal_status signals a classed condition per status", {
  kinds <- c("invalid", "shape", "overflow", "nomem", "system", "engine", "internal")
  for (code in 1:7) {
    expect_qorva_error(qorva:::qrv_signal_status(code, "some text"), code, "some text", kinds[code])
  }
  expect_qorva_error(qorva:::qrv_signal_status(9L, ""), 9L, "", "unknown")
  # The whole chain: a status from the library arrives with its text unchanged.
  cnd <- expect_qorva_error(fft_c2c(matrix(1i, 1, 1), n = c(2^30, 2^30)), 3L,
                            "result exceeds R's vector length limit", "overflow")
  expect_identical(conditionCall(cnd)[[1]], quote(fft_c2c))
  expect_true(tryCatch(fft_c2c(1i, axes = 2), qorva_error = function(e) TRUE))
})

test_that("the FFT routine reports its own checks with their statuses", {
  z <- rcomplex(16)
  cases <- list(
    list(quote(raw_fft(z, 0L, double(0), 0L, 16)), 7L, "inconsistent shape arguments"),
    list(quote(raw_fft(z, 0L, rep(1, 65), 0L, 16)), 7L, "inconsistent shape arguments"),
    list(quote(raw_fft(z, 0L, 16, integer(0), double(0))), 7L, "inconsistent shape arguments"),
    list(quote(raw_fft(z, 0L, c(4, 4), 0:2, c(4, 4, 4))), 7L, "inconsistent shape arguments"),
    list(quote(raw_fft(z, 0L, c(4, 4), 0L, c(4, 4))), 7L, "inconsistent shape arguments"),
    list(quote(raw_fft(z, 0L, c(4, 4), -1L, 4)), 1L, "axis out of range"),
    list(quote(raw_fft(z, 0L, c(4, 4), 2L, 4)), 1L, "axis out of range"),
    list(quote(raw_fft(z, 0L, c(4, 4), c(0L, 0L), c(4, 4))), 1L, "duplicate axis"),
    list(quote(raw_fft(z, 0L, 16, 0L, 2^53)), 3L, "result exceeds R's vector length limit"),
    list(quote(raw_fft(z, 0L, c(4, 4), 0:1, c(2^40, 2^40))), 3L, "array size overflows"),
    list(quote(raw_fft(z, 1L, 16, 0L, 16)), 7L, "real-to-complex transform needs a double vector"),
    list(quote(raw_fft(Re(z), 2L, 16, 0L, 16)), 7L, "complex-to-real transform needs a complex vector"),
    list(quote(raw_fft(as.integer(1:16), 0L, 16, 0L, 16)), 7L, "x must be a double or complex vector"),
    list(quote(raw_fft(z, 0L, 15, 0L, 15)), 7L, "length of x differs from the product of dims"),
    list(quote(raw_fft(z, 0L, c(2^40, 2^40, 2^40), 0L, 4)), 7L,
         "length of x differs from the product of dims"),
    list(quote(raw_fft(z, 0L, 16L, 0L, 16)), 7L,
         "dims and lens must be double vectors, axes an integer vector"),
    list(quote(raw_fft(z, 0L, 16, 0, 16)), 7L,
         "dims and lens must be double vectors, axes an integer vector"),
    list(quote(raw_fft(z, 0L, NaN, 0L, 16)), 1L,
         "dims must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_fft(z, 0L, 16.5, 0L, 16)), 1L,
         "dims must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_fft(z, 0L, c(16, -1), 0L, 16)), 1L,
         "dims must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_fft(z, 0L, 16, 0L, Inf)), 1L,
         "lens must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_fft(z, 0L, 16, 0L, 2^64)), 1L,
         "lens must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_fft(z, 9L, 16, 0L, 16)), 7L, "transform kind must be 0, 1 or 2"),
    list(quote(raw_fft(z, NA_integer_, 16, 0L, 16)), 7L, "transform kind must be 0, 1 or 2")
  )
  for (cs in cases) expect_qorva_error(eval(cs[[1]]), cs[[2]], cs[[3]])
})

test_that("the DCT/DST routine reports its checks and the engine's", {
  x <- rnorm(16)
  cases <- list(
    list(quote(raw_r2r(x + 0i, 0L, 16, 0L, 16, 2L)), 7L, "inconsistent shape arguments"),
    list(quote(raw_r2r(x, 0L, double(0), 0L, 16, 2L)), 7L, "inconsistent shape arguments"),
    list(quote(raw_r2r(x, 0L, c(4, 4), 0:2, c(1, 1, 1), 2L)), 7L, "inconsistent shape arguments"),
    list(quote(raw_r2r(x, 0L, c(4, 4), 5L, 4, 2L)), 1L, "axis out of range"),
    list(quote(raw_r2r(x, 0L, c(4, 4), c(1L, 1L), c(4, 4), 2L)), 1L, "duplicate axis"),
    list(quote(raw_r2r(x, 0L, 16, 0L, 16, 5L)), 1L, "transform type must be 1, 2, 3 or 4"),
    list(quote(raw_r2r(x, 0L, 16, 0L, 1, 1L, norm = 2L)), 2L, "DCT-I needs lengths of at least 2"),
    list(quote(raw_r2r(x, 0L, 16, 0L, 2^53, 2L)), 3L, "result exceeds R's vector length limit"),
    list(quote(raw_r2r(x, 1L, c(4, 4), 0:1, c(2^40, 2^40), 2L)), 3L, "array size overflows"),
    list(quote(raw_r2r(x, 0L, 8, 0L, 8, 2L)), 7L, "length of x differs from the product of dims"),
    list(quote(raw_r2r(x, 0L, -16, 0L, 16, 2L)), 1L,
         "dims must hold finite, non-negative whole numbers below 2^64"),
    list(quote(raw_r2r(x, 0L, 16, 0L, NA_real_, 2L)), 1L,
         "lens must hold finite, non-negative whole numbers below 2^64")
  )
  for (cs in cases) expect_qorva_error(eval(cs[[1]]), cs[[2]], cs[[3]])
})

test_that("the status of a kind outside 0 to 2 carries its own text, not an old one", {
  z <- rcomplex(4)
  expect_qorva_error(raw_fft(z, 0L, c(2, 2), c(0L, 0L), c(2, 2)), 1L, "duplicate axis")
  expect_qorva_error(raw_fft(z, 5L, 4, 0L, 4), 7L, "transform kind must be 0, 1 or 2")
})

test_that("a qrv_signal_status that returns ends in the library's own error", {
  ns <- asNamespace("qorva")
  orig <- get("qrv_signal_status", envir = ns)
  on.exit(assignInNamespace("qrv_signal_status", orig, "qorva"))
  got <- NULL
  assignInNamespace("qrv_signal_status", function(code, message) {
    got <<- list(code, message)
    NULL
  }, "qorva")
  expect_error(raw_fft(rcomplex(4), 0L, 4, 0L, 2^53), "qorva: internal error 3", fixed = TRUE)
  expect_identical(got, list(3L, "result exceeds R's vector length limit"))
})

test_that("the R functions check their arguments before the call", {
  m <- matrix(rcomplex(6), 2, 3)
  cases <- list(
    list(quote(fft_c2c(m, axes = 3)), "`axes` must lie between 1 and 2, the number of dimensions of `x`"),
    list(quote(fft_c2c(m, axes = c(1, 1))), "`axes` must not repeat an axis"),
    list(quote(fft_c2c(m, axes = 1.5)), "`axes` must be a non-empty vector of whole numbers"),
    list(quote(fft_c2c(m, n = 3)), "`n` must hold one non-negative whole number per transformed axis: 2 here"),
    list(quote(fft_c2c(m, n = c(2, -1))), "`n` must hold one non-negative whole number per transformed axis: 2 here"),
    list(quote(fft_c2c(m, axes = 2, n = c(1, 2))), "`n` must hold one non-negative whole number per transformed axis: 1 here"),
    list(quote(fft_c2c(m, norm = "full")), '`norm` must be "none", "ortho" or "n"'),
    list(quote(fft_c2c(m, inverse = NA)), "`inverse` must be TRUE or FALSE"),
    list(quote(fft_c2c(m, workers = 1.5)), paste(
      "`workers` must be NULL or one whole number within the 32-bit integer range:",
      "a thread count, 0 for the default of qorva_set_workers(),",
      "or a negative count back from the hardware threads (-1: all)")),
    list(quote(fft_c2c("a")),
         "`x` must be a complex or real (numeric) vector or array for a complex transform"),
    list(quote(fft_r2c(m)), "`x` must be a real (numeric) vector or array for a real-to-complex transform"),
    list(quote(fft_full(m)), "`x` must be a real (numeric) vector or array for the full spectrum of a real input"),
    list(quote(fft_c2r(m)), "`n`, the real output length of the last transformed axis, is missing"),
    list(quote(fft_c2r(m, n = c(1, 2, 3))), "`n` must be one non-negative whole number, or one per transformed axis: 2 here"),
    list(quote(fft_c2r("a", n = 2)), "`x` must be a complex vector or array for a complex-to-real transform"),
    list(quote(dct(m)), "`x` must be a real (numeric) vector or array for a DCT"),
    list(quote(dst(1:3, type = 5)), "`type` must be 1, 2, 3 or 4"),
    list(quote(dct(1:3, ortho = "yes")), "`ortho` must be NULL, TRUE or FALSE"),
    list(quote(fft_c2c(array(0i, rep(1, 65)))), "arrays of more than 64 dimensions are not supported"),
    list(quote(next_fast_len(-1)), "`n` must hold numbers between 0 and 2^52"),
    list(quote(prev_fast_len(NA)), "`n` must hold numbers between 0 and 2^52"),
    list(quote(qorva_set_workers(NA)), "`n` must be one whole number between -2147483647 and 2147483647"),
    list(quote(qorva_stress(lifetimes = -1)), "`lifetimes` must be a non-negative whole number"),
    # A required argument that is not given.
    list(quote(fft_c2c()), "`x`, the vector or array to transform, is missing"),
    list(quote(fft_full(axes = 1)), "`x`, the vector or array to transform, is missing"),
    list(quote(fft_r2c(n = -1)), "`x`, the vector or array to transform, is missing"),
    list(quote(fft_c2r()), "`x`, the vector or array to transform, is missing"),
    list(quote(dct(type = 9)), "`x`, the vector or array to transform, is missing"),
    list(quote(dst()), "`x`, the vector or array to transform, is missing"),
    list(quote(next_fast_len()), "`n`, the transform lengths, is missing"),
    list(quote(prev_fast_len(real = NA)), "`n`, the transform lengths, is missing"),
    list(quote(qorva_set_workers()), "`n`, the default worker count, is missing"),
    list(quote(qorva_probe()), "`kind`, the kind of failure to raise, is missing"),
    list(quote(qorva_check_fft(inverse = NA)), "`z`, the vector to transform, is missing")
  )
  for (cs in cases) {
    cnd <- expect_qorva_error(eval(cs[[1]]), 1L, cs[[2]], "invalid")
    expect_identical(conditionCall(cnd)[[1]], cs[[1]][[1]])
  }
})

test_that("conditions name the user's call of an exported function, never an inner frame", {
  z <- rcomplex(4)
  calls <- function(expr) conditionCall(tryCatch(expr, qorva_error = function(e) e))
  # From the library, through qrv_signal_status: results too long for R.
  big <- c(2^30, 2^30)
  zm <- matrix(z, 2)
  expect_identical(calls(fft_c2c(zm, n = big)), quote(fft_c2c(zm, n = big)))
  expect_identical(calls(lapply(list(zm), fft_c2c, n = big)), quote(FUN(X[[i]], ...)))
  expect_identical(calls(do.call(fft_c2c, list(zm, n = big)))[[1]], quote(fft_c2c))
  expect_identical(calls(do.call("dct", list(1, type = 1)))[[1]], quote(dct))
  expect_identical(calls(qorva::fft_r2c(Re(zm), n = big))[[1]], quote(qorva::fft_r2c))
  wrapper <- function(v) fft_c2r(v, n = big)
  expect_identical(calls(wrapper(zm)), quote(fft_c2r(v, n = big)))
  # From the R checks.
  expect_identical(calls(fft_c2c(z, n = 2^60)), quote(fft_c2c(z, n = 2^60)))
  expect_identical(calls(do.call(fft_c2c, list(z, norm = "full")))[[1]], quote(fft_c2c))
  expect_identical(calls(sapply(list(z), fft_c2c, axes = 2)), quote(FUN(X[[i]], ...)))
  # A routine reached without an exported function has no call to show.
  expect_null(calls(raw_fft(z, 0L, 4, 0L, 2^53)))
})
