# Installing the fixture packages and running scripts in fresh R processes.

qorva_lib <- function() dirname(system.file(package = "qorva"))

child_env <- function(lib = NULL) {
  c(paste0("R_LIBS=", paste(c(lib, qorva_lib(), .libPaths()), collapse = .Platform$path.sep)),
    "R_TESTS=", "R_PROFILE_USER=", "R_ENVIRON_USER=",
    # Children start without the check's core limit; tests that want it set it.
    "_R_CHECK_LIMIT_CORES_=")
}

# Installs the package tests/testthat/fixtures/<name> into a library of its
# own, once per session, and returns that library with the installer's output
# as its attribute "output". `files` maps paths inside the package to the
# lines to write there first; `env` is given to the installer.
fixture_lib <- local({
  libs <- list()
  function(name, files = list(), env = character()) {
    if (!is.null(libs[[name]])) return(libs[[name]])
    dir <- tempfile(paste0("qorva-", name, "-lib"))
    dir.create(dir)
    src <- tempfile(paste0("qorva-", name, "-src"))
    dir.create(src)
    file.copy(test_path("fixtures", name), src, recursive = TRUE)
    for (path in names(files)) {
      dest <- file.path(src, name, path)
      dir.create(dirname(dest), recursive = TRUE, showWarnings = FALSE)
      writeLines(files[[path]], dest)
    }
    out <- system2(file.path(R.home("bin"), "R"),
                   c("CMD", "INSTALL", "--no-test-load", "-l", shQuote(dir),
                     shQuote(file.path(src, name))),
                   stdout = TRUE, stderr = TRUE, env = c(child_env(), env))
    if (!dir.exists(file.path(dir, name)))
      stop("installing the fixture ", name, " failed:\n", paste(out, collapse = "\n"))
    libs[[name]] <<- structure(dir, output = out)
    libs[[name]]
  }
})

consumer_lib <- function() fixture_lib("qorvaconsumer")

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
