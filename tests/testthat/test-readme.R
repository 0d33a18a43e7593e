# The code that README.md shows, taken from the file itself: the C file of
# the function table's example package builds as printed and computes what
# stats::fft computes, and the R examples run as printed.

# README.md of the sources being tested: from QORVA_SOURCE_DIR (set by the
# test command, whose check runs from a copy of the package), else from the
# source tree that holds these tests; skipped only when neither is given.
readme_lines <- function() {
  root <- Sys.getenv("QORVA_SOURCE_DIR")
  path <- if (nzchar(root)) file.path(root, "README.md") else test_path("..", "..", "README.md")
  if (!file.exists(path)) {
    if (nzchar(root)) stop("QORVA_SOURCE_DIR holds no README.md: ", root)
    skip("README.md is not at hand")
  }
  readLines(path, encoding = "UTF-8")
}

# The fenced blocks of `lang` among `lines`, each as its lines.
fenced_blocks <- function(lines, lang) {
  open <- which(lines == paste0("```", lang))
  fences <- which(lines == "```")
  lapply(open, function(o) {
    close <- fences[fences > o][1L]
    lines[seq_len(close - o - 1L) + o]
  })
}

test_that("the README's C file builds without warnings and agrees with stats::fft", {
  skip_on_cran()
  code <- fenced_blocks(readme_lines(), "c")
  expect_length(code, 1L)
  # With the warnings that CRAN's checks turn on.
  lib <- fixture_lib("mypkg", list("src/mypkg.c" = code[[1L]]),
                     paste0("PKG_CFLAGS=", shQuote("-Wall -pedantic")))
  expect_identical(grep("warning", attr(lib, "output"), value = TRUE, ignore.case = TRUE),
                   character(0))
  res <- run_in_child({
    set.seed(3)
    z <- complex(real = rnorm(30), imaginary = rnorm(30))
    loadNamespace("mypkg")
    fft_call <- getNativeSymbolInfo("mypkg_fft_call", "mypkg")
    result <- list(
      qorva = "qorva" %in% loadedNamespaces(),
      y = .Call(fft_call, z), ref = stats::fft(z),
      empty = .Call(fft_call, complex(0)),
      refused = tryCatch(.Call(fft_call, 1:3), error = conditionMessage))
  }, lib = lib)
  expect_true(res$qorva)
  expect_close(res$y, res$ref, 30)
  expect_identical(res$empty, complex(0))
  expect_identical(res$refused, "z must be a complex vector")
})

test_that("the README's R examples run, and each all.equal() in them holds", {
  blocks <- fenced_blocks(readme_lines(), "r")
  expect_gte(length(blocks), 1L)
  env <- new.env(parent = globalenv())
  for (block in blocks) for (expr in parse(text = block, keep.source = FALSE)) {
    value <- eval(expr, env)
    if (is.call(expr) && identical(expr[[1L]], quote(all.equal)))
      expect_true(isTRUE(value), info = deparse(expr))
  }
})
