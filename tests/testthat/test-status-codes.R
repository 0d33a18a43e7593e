# The status numbers are defined once, in the installed C header; the R
# side's kinds must follow them in order and number.

status_macros <- function() {
  header <- system.file("include", "qrv_status.h", package = "qorva")
  expect_true(nzchar(header), label = "qrv_status.h is installed")
  lines <- readLines(header)
  pattern <- "^#define[[:space:]]+QRV_STATUS_([A-Z]+)[[:space:]]+([0-9]+)"
  hits <- regmatches(lines, regexec(pattern, lines))
  hits <- hits[lengths(hits) == 3L]
  data.frame(name = vapply(hits, `[[`, "", 2L),
             code = as.integer(vapply(hits, `[[`, "", 3L)))
}

test_that("the R kinds follow the header's status codes", {
  codes <- status_macros()
  expect_identical(codes$code, seq(0L, nrow(codes) - 1L))
  expect_identical(codes$name[[1]], "OK")
  kinds <- qorva:::qrv_status_kinds
  expect_identical(tolower(codes$name[-1]), kinds)
  for (code in codes$code[-1]) {
    cnd <- qorva:::qrv_condition(code, "m")
    expect_identical(class(cnd)[1:2], c(paste0("qorva_error_", kinds[[code]]), "qorva_error"))
  }
})

test_that("the function table's header takes its statuses from qrv_status.h", {
  api <- readLines(system.file("include", "qrv_api.h", package = "qorva"))
  expect_true(any(grepl('^#include "qrv_status.h"', api)))
  expect_false(any(grepl("^#define[[:space:]]+QRV_STATUS_", api)))
})
