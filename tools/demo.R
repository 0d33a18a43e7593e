# A short tour of qorva, run by tools/demo.sh after installing the package.
library(qorva)
set.seed(1)

cat("qorva", format(packageVersion("qorva")), "built with:\n")
info <- qorva_info()
str(info[c("ducc0_commit", "simd_backend", "simd_width", "fma", "threading")])

m <- matrix(rnorm(12), 4, 3)
X <- fft_c2c(m)
cat("\n2-D FFT of a 4 x 3 matrix agrees with stats::fft:",
    isTRUE(all.equal(X, stats::fft(m))), "\n")

h <- fft_r2c(m)
cat("half spectrum has dim", dim(h), "; real round trip exact to",
    format(max(abs(fft_c2r(h, n = 3, norm = "n") - m)), digits = 2), "\n")

x <- c(1, 2, 3, 4, 5, 6, 7, 8)
cat("orthonormal DCT-II of 1:8:\n")
print(round(dct(x, type = 2, norm = "ortho", ortho = TRUE), 4))

cat("\nnext fast lengths of 97, 1001, 4097:", next_fast_len(c(97, 1001, 4097)), "\n")

big <- array(complex(real = rnorm(64^3), imaginary = rnorm(64^3)), c(64, 64, 64))
t1 <- system.time(for (i in 1:10) fft_c2c(big, workers = 1))[["elapsed"]]
t2 <- system.time(for (i in 1:10) fft_c2c(big, workers = 2))[["elapsed"]]
cat(sprintf("ten 64^3 FFTs: %.3f s on 1 worker, %.3f s on 2 (pool size now %d)\n",
            t1, t2, as.integer(qorva_info()$pool_size)))

res <- tryCatch(fft_c2c(m, axes = c(1, 1)), qorva_error = function(e) e)
cat("a repeated axis is refused:", class(res)[1], "status", res$status, "-",
    conditionMessage(res), "\n")
