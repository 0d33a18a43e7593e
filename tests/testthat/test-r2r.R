set.seed(20240612)

test_that("DCT and DST of types 1 to 4 match the naive sums, with and without ortho", {
  x <- rnorm(7)
  for (type in 1:4) for (ortho in c(FALSE, TRUE)) {
    expect_close(dct(x, type = type, ortho = ortho), naive_dct(x, type, ortho), 7)
    expect_close(dst(x, type = type, ortho = ortho), naive_dst(x, type, ortho), 7)
  }
})

test_that("ortho with norm 'ortho' gives orthogonal transforms", {
  n <- 6
  for (type in 1:4) for (f in list(dct, dst)) {
    m <- sapply(seq_len(n), function(j) f(replace(double(n), j, 1), type = type,
                                         norm = "ortho", ortho = TRUE))
    expect_lt(max(abs(crossprod(m) - diag(n))), 1e-13)
  }
})

test_that("the factors follow 2(n-1), 2(n+1) and 2n per axis", {
  x <- rnorm(5)
  p <- list(dct = c(8, 10, 10, 10), dst = c(12, 10, 10, 10))
  for (type in 1:4) {
    expect_close(dct(x, type = type, norm = "n"), dct(x, type = type) / p$dct[type], 5)
    expect_close(dct(x, type = type, norm = "ortho", ortho = FALSE),
                 dct(x, type = type) / sqrt(p$dct[type]), 5)
    expect_close(dst(x, type = type, norm = "n"), dst(x, type = type) / p$dst[type], 5)
    expect_close(dst(x, type = type, norm = "ortho", ortho = TRUE),
                 dst(x, type = type, ortho = TRUE) / sqrt(p$dst[type]), 5)
  }
  # DST-I of length 1 meets no length rule; its factor for norm "n" is 1/4.
  expect_close(dst(3, type = 1, norm = "n"), naive_dst(3, 1) / 4, 1)
  # Two axes multiply their terms: (2*6) * (2*2) = 48.
  m <- matrix(rnorm(12), 4, 3)
  expect_close(dct(m, n = c(6, 2), norm = "n"), dct(m, n = c(6, 2)) / 48, 8)
})

test_that("multi-axis transforms pad and cut like the references", {
  x <- array(rnorm(4 * 3 * 2), c(4, 3, 2))
  cases <- list(list(axes = 1:3, n = c(4, 3, 2)), list(axes = c(3, 1), n = c(2, 4)),
                list(axes = c(1, 2), n = c(6, 2)), list(axes = 2, n = 5), list(axes = 1, n = 2))
  for (cs in cases) for (type in 1:4) {
    y <- dct(x, type = type, axes = cs$axes, n = cs$n)
    ref <- ref_r2r(x, cs$axes, cs$n, FALSE, type)
    expect_identical(dim(y), dim(ref))
    expect_close(y, ref, cs$n)
    expect_close(dst(x, type = type, axes = cs$axes, n = cs$n, ortho = TRUE),
                 ref_r2r(x, cs$axes, cs$n, TRUE, type, TRUE), cs$n)
  }
})

test_that("round trips through the inverse types return the input", {
  x <- matrix(rnorm(30), 5, 6)
  expect_close(dct(dct(x, type = 2, norm = "ortho", ortho = TRUE), type = 3, norm = "ortho",
                   ortho = TRUE), x, 11)
  expect_close(dst(dst(x, type = 4, norm = "ortho"), type = 4, norm = "ortho"), x, 11)
  expect_close(dct(dct(x, type = 1), type = 1, norm = "n"), x, 11)
})

test_that("x is not modified, raw results are plain, empty shapes give empty results", {
  x <- matrix(rnorm(12), 4, 3)
  keep <- x + 0
  invisible(dct(x)); invisible(dst(x, n = c(6, 2))); invisible(dct(x, axes = 1, n = 2))
  expect_identical(x, keep)
  expect_null(attributes(raw_r2r(x, 1L, c(4, 3), c(0L, 1L), c(4, 3), 3L)))
  expect_identical(raw_r2r(x, 0L, c(4, 3), 1L, 0, 2L), double(0))
  # Type and sine flag are not looked at for an empty result.
  expect_identical(raw_r2r(x, NA_integer_, c(4, 3), 1L, 0, 5L), double(0))
  expect_identical(raw_r2r(double(0), 0L, c(3, 0), 1L, 4, 2L), double(12))
  # Any nonzero sine flag, NA included, selects the DST.
  for (flag in list(1L, -1L, NA_integer_)) {
    expect_close(raw_r2r(x, flag, c(4, 3), 0L, 4, 2L), dst(x, axes = 1), 12)
  }
})
