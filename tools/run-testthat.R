# Runs the package's testthat suite against the installed package and prints
# one closing line with the counts.
library(testthat)
library(qorva)
res <- as.data.frame(test_dir("tests/testthat", package = "qorva",
                              load_package = "installed", stop_on_failure = FALSE,
                              reporter = ProgressReporter$new(show_praise = FALSE)))
failed <- sum(res$failed) + sum(res$error)
cat(sprintf("testthat: %d passed, %d failed, %d skipped\n",
            sum(res$passed), failed, sum(res$skipped)))
quit(status = if (failed > 0) 1 else 0)
