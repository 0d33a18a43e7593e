# Worker counts of the R functions: the default stored by
# qorva_set_workers() and the function table's rule. Pools grow for good, so
# the counts that grow one are tried in a fresh R process.

test_that("worker counts resolve by the function table's rule", {
  skip_on_cran()
  res <- run_in_child({
    library(qorva)
    hw <- qorva_info()$hardware_threads
    m <- matrix(complex(real = seq_len(64 * 64)), 64)
    pool <- function(...) {
      invisible(fft_c2c(m, ...))
      qorva_info()$pool_size
    }
    result <- list(hw = hw)
    # Counts that resolve to one worker leave the pool unmade.
    result$ones <- c(pool(), pool(workers = 1), pool(workers = 0), pool(workers = -hw),
                     pool(workers = -2^31 + 1))
    Sys.setenv("_R_CHECK_LIMIT_CORES_" = "TRUE")
    result$limited <- c(pool(workers = -1), pool(workers = 1000))
    Sys.setenv("_R_CHECK_LIMIT_CORES_" = "false")
    qorva_set_workers(3)
    result$default <- c(pool(), pool(workers = 0), pool(workers = NULL))
    result$dct <- {
      qorva_set_workers(-1)
      invisible(dct(matrix(rnorm(64 * 64), 64)))
      qorva_info()$pool_size
    }
    Sys.unsetenv("_R_CHECK_LIMIT_CORES_")
    result$all <- c(pool(workers = 1000), pool(workers = -1), pool(workers = 2^31 - 1))
  })
  hw <- res$hw
  expect_identical(res$ones, rep(1, 5))
  expect_identical(res$limited, rep(min(2, hw), 2))
  expect_identical(res$default, rep(max(min(3, hw), min(2, hw)), 3))
  expect_identical(res$dct, hw)
  expect_identical(res$all, rep(hw, 3))
})

test_that("the resolution follows each step of the rule", {
  hw <- qorva:::qrv_hardware_threads()
  resolve <- qorva:::qrv_resolve_workers
  old <- Sys.getenv("_R_CHECK_LIMIT_CORES_", NA)
  on.exit({
    if (is.na(old)) Sys.unsetenv("_R_CHECK_LIMIT_CORES_") else Sys.setenv("_R_CHECK_LIMIT_CORES_" = old)
    qorva_set_workers(1)
  })
  Sys.unsetenv("_R_CHECK_LIMIT_CORES_")
  expect_identical(hw, as.integer(min(qorva_info()$hardware_threads, 2^20)))
  cases <- list(c(1, 1), c(3, min(3, hw)), c(1000, hw), c(-1, hw), c(-2, max(hw - 1, 1)),
                c(-hw, 1), c(-hw - 1, 1), c(-2147483647, 1), c(2147483647, hw))
  for (cs in cases) expect_identical(resolve(as.integer(cs[1])), as.integer(cs[2]))
  for (limit in c("TRUE", "1", "False", "yes")) {
    Sys.setenv("_R_CHECK_LIMIT_CORES_" = limit)
    expect_identical(resolve(-1L), min(2L, hw))
    expect_identical(resolve(1L), 1L)
  }
  for (limit in c("false", "FALSE", "")) {
    Sys.setenv("_R_CHECK_LIMIT_CORES_" = limit)
    expect_identical(resolve(-1L), hw)
  }
  Sys.unsetenv("_R_CHECK_LIMIT_CORES_")
  for (default in list(c(0, 1), c(-1, hw), c(4, min(4, hw)), c(1, 1))) {
    qorva_set_workers(default[1])
    expect_identical(resolve(0L), as.integer(default[2]))
    expect_identical(qorva:::qrv_workers(NULL), as.integer(default[2]))
  }
})

test_that("the default is checked when it is stored and shared with the function table", {
  on.exit(qorva_set_workers(1))
  for (bad in list(NA, 1.5, "2", 2^31, c(1, 2), NULL)) {
    expect_qorva_error(qorva_set_workers(bad), 1L,
                       "`n` must be one whole number between -2147483647 and 2147483647")
  }
  expect_identical(qorva_set_workers(-3), -3L)
  expect_identical(qorva:::qrv_state$default_workers, -3L)
  # A default other than 1 still gives the numbers of one worker.
  x <- matrix(rcomplex(48), 6, 8)
  one <- fft_c2c(x, workers = 1)
  expect_close(fft_c2c(x), one, 14)
  expect_close(fft_c2c(x, workers = 0), one, 14)
})
