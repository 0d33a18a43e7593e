set.seed(20240611)

test_that("complex transforms match the naive DFT over axis lists, pads and cuts", {
  x <- array(rcomplex(4 * 3 * 5), c(4, 3, 5))
  cases <- list(
    list(axes = 1:3, n = NULL),
    list(axes = 2, n = NULL),
    list(axes = c(3, 1), n = NULL),
    list(axes = 1, n = 2),          # cut: a view, no copy
    list(axes = 2, n = 6),          # pad: zero-filled copy
    list(axes = c(1, 2), n = c(2, 6)),  # cut and pad in one copy
    list(axes = c(3, 2, 1), n = c(7, 1, 4))
  )
  for (cs in cases) {
    n <- if (is.null(cs$n)) dim(x)[cs$axes] else cs$n
    for (inv in c(FALSE, TRUE)) {
      y <- fft_c2c(x, axes = cs$axes, n = cs$n, inverse = inv)
      ref <- ref_c2c(x, cs$axes, n, inv)
      expect_identical(dim(y), dim(ref))
      expect_close(y, ref, dim(ref))
    }
  }
  # Agreement with R's own transform on a plain vector.
  z <- rcomplex(64)
  expect_close(fft_c2c(z), stats::fft(z), 64)
  expect_close(fft_c2c(z, inverse = TRUE), stats::fft(z, inverse = TRUE), 64)
  expect_null(dim(fft_c2c(z)))
})

test_that("the full spectrum of a real array equals the complex transform", {
  x <- array(rnorm(6 * 5), c(6, 5))
  for (axes in list(1:2, 2, 1, c(2, 1))) {
    y <- fft_full(x, axes = axes)
    expect_true(is.complex(y))
    expect_close(y, ref_c2c(x, axes, dim(x)[axes]), 30)
  }
  expect_close(fft_full(x, axes = 2, n = 8), ref_c2c(x, 2, 8), 48)
  expect_close(fft_full(x, axes = 1, n = 3, inverse = TRUE), ref_c2c(x, 1, 3, TRUE), 15)
  # fft_c2c takes real input the same way.
  expect_close(fft_c2c(x), fft_full(x), 30)
})

test_that("real-to-complex gives the half spectrum along the last listed axis", {
  x <- array(rnorm(6 * 4), c(6, 4))
  for (cs in list(list(axes = 1:2, n = c(6, 4)), list(axes = c(2, 1), n = c(4, 6)),
                  list(axes = 1, n = 7), list(axes = 2, n = 3), list(axes = c(2, 1), n = c(5, 9)))) {
    y <- fft_r2c(x, axes = cs$axes, n = cs$n)
    ref <- ref_r2c(x, cs$axes, cs$n)
    expect_identical(dim(y), dim(ref))
    expect_close(y, ref, cs$n)
  }
  expect_length(fft_r2c(rnorm(8)), 5)
  expect_length(fft_r2c(rnorm(8), n = 7), 4)
})

test_that("complex-to-real reads n/2+1 entries of the last axis, padding or cutting", {
  h <- rcomplex(5)
  for (m in c(8, 9, 10, 6, 1)) {
    y <- fft_c2r(h, n = m)
    expect_true(is.double(y))
    expect_close(y, ref_c2r(h, 1, m), m)
  }
  x <- array(rcomplex(4 * 3), c(4, 3))
  expect_close(fft_c2r(x, n = 4), ref_c2r(x, 1:2, c(4, 4)), 8)
  expect_close(fft_c2r(x, n = c(6, 4), axes = c(2, 1)), ref_c2r(x, c(2, 1), c(6, 4)), 10)
  expect_identical(dim(fft_c2r(x, n = c(6, 4), axes = c(2, 1))), c(4L, 6L))
  expect_close(fft_c2r(x, n = 5, axes = 1, inverse = FALSE), ref_c2r(x, 1, 5, FALSE), 5)
})

test_that("every normalisation mode scales by the product of the output lengths", {
  x <- array(rcomplex(4 * 8), c(4, 8))
  y0 <- fft_c2c(x)
  expect_close(fft_c2c(x, norm = "n"), y0 / 32, 32)
  expect_close(fft_c2c(x, norm = "ortho"), y0 / sqrt(32), 32)
  # The factor counts output lengths, not stored half-spectrum elements.
  r <- rnorm(8)
  expect_close(fft_r2c(r, norm = "n"), fft_r2c(r) / 8, 8)
  h <- fft_r2c(r)
  expect_close(fft_c2r(h, n = 8, norm = "n"), fft_c2r(h, n = 8) / 8, 8)
  expect_close(fft_c2c(x, axes = 2, n = 5, norm = "n"), fft_c2c(x, axes = 2, n = 5) / 5, 20)
  # The raw routine: 1 and other nonzero modes are the square-root mode.
  z <- rcomplex(16)
  for (mode in c(1L, 3L, -1L, NA_integer_)) {
    expect_close(raw_fft(z, 0L, 16, 0L, 16, norm = mode), stats::fft(z) / 4, 16)
  }
})

test_that("round trips return the input", {
  x <- array(rnorm(5 * 6 * 3), c(5, 6, 3))
  expect_close(fft_c2r(fft_r2c(x), n = 3, norm = "n"), x, 90)
  expect_close(fft_c2r(fft_r2c(x, axes = c(3, 1)), n = 5, axes = c(3, 1), norm = "n"), x, 90)
  z <- array(rcomplex(35), c(5, 7))
  expect_close(fft_c2c(fft_c2c(z, norm = "ortho"), inverse = TRUE, norm = "ortho"), z, 35)
  expect_close(Re(fft_c2c(fft_full(x, inverse = TRUE, norm = "n"))), x, 90)
})

test_that("several workers give the same result as one", {
  x <- array(rcomplex(64 * 48), c(64, 48))
  expect_close(fft_c2c(x, workers = 3), fft_c2c(x), 112)
  r <- array(rnorm(64 * 48), c(64, 48))
  expect_close(fft_r2c(r, workers = 2), fft_r2c(r), 112)
})

test_that("x is never modified and raw results carry no dim", {
  x <- array(rcomplex(12), c(4, 3))
  keep <- x + 0
  r <- array(rnorm(12), c(4, 3))
  keep_r <- r + 0
  invisible(fft_c2c(x))                        # view
  invisible(fft_c2c(x, axes = 2, n = 5))       # copy
  invisible(fft_c2r(x, n = 6))
  invisible(fft_r2c(r)); invisible(fft_full(r, n = c(5, 5)))
  invisible(raw_fft(x, 0L, c(4, 3), c(0L, 1L), c(4, 3)))
  expect_identical(x, keep)
  expect_identical(r, keep_r)
  for (y in list(raw_fft(x, 0L, c(4, 3), c(0L, 1L), c(4, 3)), raw_fft(r, 1L, c(4, 3), 0L, 4),
                 raw_fft(x, 2L, c(4, 3), 1L, 4), raw_r2r(r, 0L, c(4, 3), 0L, 4, 2L))) {
    expect_null(attributes(y))
  }
  expect_length(raw_fft(x, 0L, c(4, 3), 1L, 5), 20)
  expect_length(raw_fft(x, 0L, c(4, 3), 0L, 2), 6)
})

test_that("empty inputs and outputs give empty results without a transform", {
  expect_identical(raw_fft(rcomplex(8), 0L, 8, 0L, 0), complex(0))
  expect_identical(raw_fft(complex(0), 0L, c(0, 4), 1L, 4), complex(0))
  expect_identical(raw_fft(double(0), 9L, 0, 0L, 0), complex(0))
  expect_identical(fft_c2c(complex(0)), complex(0))
  expect_identical(dim(fft_c2c(matrix(0i, 0, 3))), c(0L, 3L))
  # An empty half spectrum along the last axis is the transform of nothing.
  y <- raw_fft(rnorm(12), 1L, c(4, 3), c(0L, 1L), c(4, 0))
  expect_identical(y, complex(4))
  expect_identical(fft_r2c(matrix(rnorm(6), 2, 3), n = c(2, 0)), matrix(0i, 2, 1))
  # A zero extent padded to a length: the transform of zeros.
  expect_identical(raw_fft(complex(0), 0L, c(3, 0), 1L, 4), complex(12))
  # What the help pages promise of empty inputs.
  promised <- list(
    list(quote(fft_r2c(numeric(0))), 0i),
    list(quote(fft_r2c(matrix(0, 3, 0))), matrix(0i, 3, 1)),
    list(quote(fft_c2r(fft_r2c(numeric(0)), 0)), numeric(0)),
    list(quote(fft_c2c(complex(0))), complex(0)),
    list(quote(dct(numeric(0))), numeric(0)),
    list(quote(dct(c(1, 2), type = 1, n = 0)), numeric(0)),
    list(quote(dct(matrix(0, 0, 1), type = 1)), matrix(0, 0, 1)),
    list(quote(dst(numeric(0), type = 1, n = 2)), c(0, 0)))
  for (p in promised) expect_identical(eval(p[[1]]), p[[2]], info = deparse(p[[1]]))
})

test_that("x alone gives what the call with its defaults spelt out gives", {
  # A plain vector alone goes straight to the library.
  z <- rcomplex(12)
  a <- array(rcomplex(24), c(2, 3, 4))
  r <- rnorm(10)
  expect_identical(fft_c2c(z), fft_c2c(z, axes = 1, workers = 1))
  expect_identical(fft_c2c(a), fft_c2c(a, axes = 1:3, norm = "none"))
  expect_identical(dim(fft_c2c(a)), c(2L, 3L, 4L))
  expect_close(fft_c2c(a), ref_c2c(a, 1:3, dim(a)), dim(a))
  expect_identical(fft_r2c(r), fft_r2c(r, axes = 1, inverse = FALSE))
  expect_identical(dct(r), dct(r, type = 2, ortho = FALSE))
  expect_close(dct(r), naive_dct(r, 2), 10)
  # Other inputs still go through the checks.
  expect_identical(fft_c2c(1:4), fft_c2c(as.complex(1:4)))
  expect_error(fft_c2c("a"), class = "qorva_error_invalid")
  expect_error(dct(1i), class = "qorva_error_invalid")
})
