# The function table "qorva_api_v1" through a package that links to qorva.

test_that("the table has its size, version and slots", {
  skip_on_cran()
  lib <- consumer_lib()
  library(qorvaconsumer, lib.loc = lib)
  expect_identical(qorvaconsumer::table_info(),
                   list(size = 72, version = 1, slots_set = TRUE, stable = TRUE,
                        message_empty = TRUE))
})

test_that("loading the package alone loads qorva, which then stays loaded", {
  skip_on_cran()
  res <- run_in_child({
    loadNamespace("qorvaconsumer")
    result <- list(loaded = c("qorva", "qorvaconsumer") %in% loadedNamespaces(),
                   unload = tryCatch(unloadNamespace("qorva"), error = conditionMessage),
                   still = "qorva" %in% names(getLoadedDLLs()),
                   version = qorvaconsumer::table_info()$version)
  }, lib = consumer_lib())
  expect_identical(res$loaded, c(TRUE, TRUE))
  expect_match(res$unload, "imported by .qorvaconsumer. so cannot be unloaded")
  expect_true(res$still)
  expect_identical(res$version, 1)
})

test_that("every transform slot computes what the engine computes", {
  skip_on_cran()
  library(qorvaconsumer, lib.loc = consumer_lib())
  run <- qorvaconsumer::run_transform
  x <- array(rcomplex(12), c(4, 3))
  r <- array(rnorm(12), c(4, 3))
  res <- run(0, x, c(4, 3), 0:1, c(4, 3), arg = 1L)
  expect_identical(res[1:2], list(status = 0L, message = ""))
  expect_close(res$y, ref_c2c(x, 1:2, c(4, 3)), 7)
  res <- run(0, x, c(4, 3), 1L, c(4, 3), arg = 0L, fct = 0.5)
  expect_close(res$y, ref_c2c(x, 2, 3, TRUE) / 2, 7)
  res <- run(1, r, c(4, 3), 0:1, c(4, 2), arg = 1L)
  expect_close(res$y, ref_r2c(r, 1:2, c(4, 3)), 7)
  h <- array(rcomplex(6), c(3, 2))
  res <- run(2, h, c(3, 2), c(1L, 0L), c(4, 2), arg = 0L)
  expect_identical(res$status, 0L)
  expect_close(res$y, ref_c2r(h, c(2, 1), c(2, 4)), 6)
  res <- run(3, r, c(4, 3), 0L, c(4, 3), arg = 3L, ortho = 1L)
  expect_close(res$y, ref_r2r(r, 1, 4, FALSE, 3, TRUE), 4)
  res <- run(4, r, c(4, 3), 1L, c(4, 3), arg = 1L, fct = 2)
  expect_close(res$y, 2 * ref_r2r(r, 2, 3, TRUE, 1), 3)
  # A strided input: every second row of a 4 x 3 array read as 2 x 3.
  res <- run(0, x, c(2, 3), 0L, c(2, 3), arg = 1L, istrides = c(2, 4))
  expect_close(res$y, ref_c2c(x[c(1, 3), ], 1, 2), 2)
  # Worker counts of any sign end as a valid count.
  for (w in c(0L, -1L, 3L, 1000L, NA_integer_)) {
    expect_close(run(0, x, c(4, 3), 0:1, c(4, 3), nthreads = w)$y, ref_c2c(x, 1:2, c(4, 3)), 7)
  }
})

test_that("failures return the engine's status and message, and success clears it", {
  skip_on_cran()
  library(qorvaconsumer, lib.loc = consumer_lib())
  run <- qorvaconsumer::run_transform
  z <- rcomplex(8)
  expect_identical(run(0, z, 8, 0L, 8, null_in = TRUE)[1:2],
                   list(status = 1L, message = "invalid layout"))
  expect_identical(run(0, z, 8, c(0L, 0L), 8)[1:2], list(status = 1L, message = "duplicate axis"))
  expect_identical(run(3, Re(z), 8, 0L, 8, arg = 7L)[1:2],
                   list(status = 1L, message = "transform type must be 1, 2, 3 or 4"))
  expect_identical(run(0, z, 8, 0L, 8)[1:2], list(status = 0L, message = ""))
})

test_that("the good-size slot guards its range", {
  skip_on_cran()
  library(qorvaconsumer, lib.loc = consumer_lib())
  gs <- qorvaconsumer::good_size
  expect_identical(gs("0", 1), 0)
  expect_identical(gs("7", 1), 8)
  expect_identical(gs("7", 0), 7)
  expect_identical(gs("4503599627370496", 0), 2^52)
  expect_identical(gs("4503599627370497", 1), 0)
  expect_identical(gs("18446744073709551615", 0), 0)
})

test_that("transforms through the table run from several threads at once", {
  skip_on_cran()
  library(qorvaconsumer, lib.loc = consumer_lib())
  expect_identical(qorvaconsumer::run_threads(6L, 25L, 2L), 0L)
  expect_identical(qorvaconsumer::run_threads(4L, 10L, 1L), 0L)
})

test_that("worker counts follow the default, the hardware and _R_CHECK_LIMIT_CORES_", {
  skip_on_cran()
  lib <- consumer_lib()
  res <- run_in_child({
    library(qorva)
    library(qorvaconsumer)
    hw <- qorva_info()$hardware_threads
    z <- complex(real = 1:16)
    grow <- function(w, limit = NA) {
      if (is.na(limit)) Sys.unsetenv("_R_CHECK_LIMIT_CORES_")
      else Sys.setenv("_R_CHECK_LIMIT_CORES_" = limit)
      stopifnot(run_transform(0, z, 16, 0L, 16, nthreads = w)$status == 0L)
      qorva_info()$pool_size
    }
    result <- list(hw = hw, start = qorva_info()$pool_size)
    # Requests that resolve to one worker leave the pool at its size of 1.
    qorva_set_workers(0)
    result$ones <- c(grow(0L), grow(-as.integer(hw) - 1L), grow(NA_integer_), grow(1L))
    .Call(qorva:::qrv_set_workers_call, NA_integer_)
    result$ones <- c(result$ones, grow(0L))
    # Then growing requests: each pool size is the largest count so far.
    qorva_set_workers(1)
    result$limited <- c(grow(-1L, "TRUE"), grow(100L, "1"), grow(-1L, "False"), grow(1L, "TRUE"))
    result$unlimited <- c(grow(3L, ""), grow(3L, "false"))
    qorva_set_workers(4)
    result$default <- grow(0L, "FALSE")
    qorva_set_workers(-2)
    result$negdefault <- grow(0L)
    result$all <- c(grow(-1L), grow(1000L))
  }, lib = lib)
  hw <- res$hw
  expect_identical(res$start, 1)
  expect_identical(res$ones, rep(1, 5))
  expect_identical(res$limited, rep(min(2, hw), 4))
  expect_identical(res$unlimited, rep(max(min(3, hw), min(2, hw)), 2))
  expect_identical(res$default, max(min(4, hw), min(3, hw)))
  expect_identical(res$negdefault, max(hw - 1, min(4, hw)))
  expect_identical(res$all, c(hw, hw))
})
