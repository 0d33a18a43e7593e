library(testthat)
library(qorva)

test_check("qorva")
