# Loading and unloading the library, with and without a pool in between.

test_that("unloading stops the pool and a reload starts afresh", {
  skip_on_cran()
  skip_if_not(file.exists("/proc/self/status"), "thread counts are read from /proc")
  res <- run_in_child({
    threads <- function() {
      line <- grep("^Threads:", readLines("/proc/self/status"), value = TRUE)
      as.integer(sub("^Threads:\\s*", "", line))
    }
    loaded <- function() "qorva" %in% names(getLoadedDLLs())
    z <- complex(real = c(1, 1, 1, 1))
    result <- list(t0 = threads())
    loadNamespace("qorva")
    result$bare <- c(qorva::qorva_info()$pool_size, threads())
    unloadNamespace("qorva")
    result$bare_unloaded <- c(loaded(), threads())
    loadNamespace("qorva")
    result$before <- qorva::qorva_info()$pool_size
    y <- qorva::fft_c2c(matrix(complex(real = 1:64), 8), workers = 4)
    result$pool <- c(qorva::qorva_info()$pool_size, threads())
    library.dynam.unload("qorva", system.file(package = "qorva"))
    result$pool_unloaded <- c(loaded(), threads())
    unloadNamespace("qorva")
    loadNamespace("qorva")
    result$reloaded <- c(qorva::qorva_info()$pool_size, threads())
    result$works <- identical(qorva::fft_c2c(z), complex(real = c(4, 0, 0, 0)))
    y2 <- qorva::fft_c2c(matrix(complex(real = 1:64), 8), workers = 2)
    result$again <- c(qorva::qorva_info()$pool_size, isTRUE(all.equal(y, y2)))
  })
  t0 <- res$t0
  expect_equal(res$bare, c(1, t0))
  expect_equal(res$bare_unloaded, c(0, t0))
  expect_identical(res$before, 1)
  expect_equal(res$pool, c(4, t0 + 3))
  expect_equal(res$pool_unloaded, c(0, t0))
  expect_equal(res$reloaded, c(1, t0))
  expect_true(res$works)
  expect_equal(res$again, c(2, 1))
})

test_that("the library exports its own C names and R's hooks, nothing else", {
  nm <- Sys.which("nm")
  skip_if(!nzchar(nm), "nm is not installed")
  so <- getLoadedDLLs()[["qorva"]][["path"]]
  out <- system2(nm, c("-D", "--defined-only", shQuote(so)), stdout = TRUE)
  names <- sub("^.* ", "", out)
  expect_true(all(grepl("^(qrv_[a-z0-9_]+|R_init_qorva|R_unload_qorva)$", names)),
              info = paste(grep("^(qrv_|R_)", names, value = TRUE, invert = TRUE), collapse = " "))
  expect_true(all(c("qrv_c2c", "qrv_c2c_real", "qrv_dct", "qrv_message", "qrv_pool_enter",
                    "qrv_api_v1", "qrv_fft", "qrv_r2r", "qrv_raise", "qrv_norm_factor",
                    "R_init_qorva", "R_unload_qorva") %in% names))
  expect_false(any(grepl("hermitian", names)))
})
