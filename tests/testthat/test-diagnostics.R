test_that("fast lengths answer in both flavours and directions", {
  n <- c(0, 1, 7, 13, 97, 143, 1000, 1001, 1025, 4097)
  expect_identical(next_fast_len(n, real = TRUE), c(0, 1, 8, 15, 100, 144, 1000, 1024, 1080, 4320))
  expect_identical(next_fast_len(n), c(0, 1, 7, 14, 98, 144, 1000, 1008, 1029, 4116))
  expect_identical(prev_fast_len(n, real = TRUE), c(0, 1, 6, 12, 96, 135, 1000, 1000, 1024, 4096))
  expect_identical(prev_fast_len(n), c(0, 1, 7, 12, 96, 140, 1000, 1000, 1024, 4096))
  expect_identical(prev_fast_len(c(2^52, 2^52 - 1)), c(2^52, prev_fast_len(2^52 - 1)))
  expect_identical(next_fast_len(numeric(0)), double(0))
  expect_identical(next_fast_len(7L, real = TRUE), 8)
})

test_that("the lengths routine truncates, treats NA as set and rejects what it cannot answer", {
  lengths <- function(...) .Call(qorva:::qrv_lengths_call, ...)
  expect_identical(lengths(7.9, TRUE, FALSE), 8)
  expect_identical(lengths(c(0, 0), FALSE, NA), c(0, 0))
  expect_identical(lengths(13, FALSE, NA), 12)
  expect_identical(lengths(double(0), TRUE, TRUE), double(0))
  for (bad in list(-1, NaN, NA_real_, Inf, -Inf, 2^52 + 2, 1e300)) {
    expect_error(lengths(bad, TRUE, TRUE), "qorva: lengths must be finite, non-negative and at most 2^52",
                 fixed = TRUE)
    expect_error(lengths(c(4, bad), FALSE, FALSE), "at most 2^52", fixed = TRUE)
  }
  expect_error(lengths(4L, TRUE, TRUE), "qorva: lengths must be a double vector", fixed = TRUE)
})

test_that("build information has its ten entries", {
  info <- qorva_info()
  expect_identical(names(info), c("ducc0_commit", "scipy_commit", "simd_backend", "simd_width",
                                  "fma", "threading", "pool_size", "hardware_threads",
                                  "complex_path", "fp_contract"))
  expect_match(info$ducc0_commit, "^[0-9a-f]{40}$")
  expect_match(info$scipy_commit, "^[0-9a-f]{40}$")
  expect_identical(info[3:6], list(simd_backend = "std::experimental::simd", simd_width = 2L,
                                   fma = FALSE, threading = "qorva"))
  expect_identical(info[9:10], list(complex_path = "zero-copy", fp_contract = "off"))
  expect_true(is.double(info$pool_size) && info$pool_size >= 1)
  expect_true(is.double(info$hardware_threads) && info$hardware_threads >= 1)
})

test_that("the status probe maps each failure kind", {
  expect_identical(vapply(c(4, 5, 6, 7), qorva_probe, 1L), 4:7)
  for (k in c(0, 1, 2, 3, 8, -1)) expect_identical(qorva_probe(k), 0L)
  expect_identical(.Call(qorva:::qrv_probe_call, NA_integer_), 0L)
})

test_that("the thread stress test returns its total or a plain error", {
  expect_identical(qorva_stress(4, 3, 5), 150)
  expect_identical(qorva_stress(1, 2, 3), 6)
  expect_identical(qorva_stress(3, 0, 5), 0)
  expect_error(.Call(qorva:::qrv_stress_call, 2L, -1L, 3L), "^qorva thread stress failed \\(7\\): ")
  cnd <- tryCatch(.Call(qorva:::qrv_stress_call, 2L, -1L, 3L), error = function(e) e)
  expect_false(inherits(cnd, "qorva_error"))
})

test_that("the check transform is the unnormalised 1-D DFT of the whole vector", {
  z <- complex(real = c(1, 1, 1, 1))
  keep <- z + 0
  expect_identical(qorva_check_fft(z), complex(real = c(4, 0, 0, 0)))
  expect_identical(z, keep)
  w <- rcomplex(30)
  expect_close(qorva_check_fft(w), naive_dft(w), 30)
  expect_close(qorva_check_fft(w, inverse = TRUE), naive_dft(w, TRUE), 30)
  expect_close(qorva_check_fft(matrix(w, 5)), naive_dft(w), 30)
  expect_identical(.Call(qorva:::qrv_scratch_c2c_call, complex(0), TRUE), complex(0))
  for (bad in list(double(0), 1, 1L, "a")) {
    expect_error(.Call(qorva:::qrv_scratch_c2c_call, bad, TRUE), "internal: complex vector expected",
                 fixed = TRUE)
  }
})

test_that("the default worker count is stored without checks", {
  expect_null(.Call(qorva:::qrv_set_workers_call, NA_integer_))
  expect_invisible(qorva_set_workers(1))
  expect_identical(qorva_set_workers(-3), -3L)
  qorva_set_workers(1)
})
