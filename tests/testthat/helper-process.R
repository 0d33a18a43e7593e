# Installing the consumer fixture and running scripts in fresh R processes.

qorva_lib <- function() dirname(system.file(package = "qorva"))

child_env <- function(lib = NULL) {
  c(paste0("R_LIBS=", paste(c(lib, qorva_lib(), .libPaths()), collapse = .Platform$path.sep)),
    "R_TESTS=", "R_PROFILE_USER=", "R_ENVIRON_USER=",
    # Children start without the check's core limit; tests that want it set it.
    "_R_CHECK_LIMIT_CORES_=")
}

# Installs tests/testthat/fixtures/qorvaconsumer once per session; returns
# the library that holds it.
consumer_lib <- local({
  lib <- NULL
  function() {
    if (!is.null(lib)) return(lib)
    dir <- tempfile("qorva-consumer-lib")
    dir.create(dir)
    src <- tempfile("qorva-consumer-src")
    dir.create(src)
    file.copy(test_path("fixtures", "qorvaconsumer"), src, recursive = TRUE)
    out <- system2(file.path(R.home("bin"), "R"),
                   c("CMD", "INSTALL", "--no-test-load", "-l", shQuote(dir),
                     shQuote(file.path(src, "qorvaconsumer"))),
                   stdout = TRUE, stderr = TRUE, env = child_env())
    if (!dir.exists(file.path(dir, "qorvaconsumer")))
      stop("installing the consumer fixture failed:\n", paste(out, collapse = "\n"))
    lib <<- dir
    dir
  }
})

# Runs `code` (a braced expression) in a new R process and returns the value
# it leaves in `result`.
run_in_child <- function(code, lib = NULL, env = character()) {
  script <- tempfile(fileext = ".R")
  rds <- tempfile(fileext = ".rds")
  writeLines(c(deparse(substitute(code)), sprintf("saveRDS(result, %s)", deparse(rds))), script)
  out <- system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", shQuote(script)),
                 stdout = TRUE, stderr = TRUE, env = c(child_env(lib), env))
  if (!file.exists(rds)) stop("child R process failed:\n", paste(out, collapse = "\n"))
  readRDS(rds)
}
