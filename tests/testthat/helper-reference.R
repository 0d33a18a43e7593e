# Naive references for the transforms and helpers shared by the tests.

# O(n^2) DFT of one vector; forward uses exp(-2 pi i jk / n).
naive_dft <- function(z, inverse = FALSE) {
  n <- length(z)
  if (n == 0L) return(complex(0))
  s <- if (inverse) 1 else -1
  jk <- outer(0:(n - 1), 0:(n - 1))
  as.vector(exp(s * 2i * pi * jk / n) %*% as.complex(z))
}

# Applies f (vector -> vector, possibly of another length) along one 1-based
# axis of an array; a plain vector counts as a 1-D array.
along <- function(x, axis, f) {
  d <- dim(x)
  if (is.null(d)) d <- length(x)
  nd <- length(d)
  perm <- c(axis, seq_len(nd)[-axis])
  m <- matrix(aperm(array(x, d), perm), nrow = d[axis])
  cols <- lapply(seq_len(ncol(m)), function(j) f(m[, j]))
  len <- if (length(cols)) length(cols[[1]]) else length(f(m[, 0][0]))
  r <- array(unlist(cols), dim = c(len, d[-axis]))
  aperm(r, order(perm))
}

# Zero-pads or cuts one axis to length n.
resize <- function(x, axis, n) {
  along(x, axis, function(v) {
    if (n <= length(v)) v[seq_len(n)] else c(v, rep(0, n - length(v)))
  })
}

# Reference of the Fourier kinds: pad/cut every listed axis, then transform.
ref_c2c <- function(x, axes, n, inverse = FALSE) {
  for (k in seq_along(axes)) x <- resize(x, axes[k], n[k])
  for (a in axes) x <- along(x, a, function(v) naive_dft(v, inverse))
  x
}

ref_r2c <- function(x, axes, n, inverse = FALSE) {
  y <- ref_c2c(x, axes, n, inverse)
  last <- axes[length(axes)]
  resize(y, last, n[length(n)] %/% 2 + 1)
}

# Half spectrum to real: the last listed axis is read as n/2+1 elements and
# completed by conjugate symmetry (imaginary parts of the self-conjugate
# entries ignored); the other listed axes are complex transforms.
ref_c2r <- function(x, axes, n, inverse = TRUE) {
  k <- length(axes)
  last <- axes[k]
  m <- n[k]
  for (j in seq_len(k - 1)) x <- resize(x, axes[j], n[j])
  x <- resize(x, last, m %/% 2 + 1)
  for (a in axes[-k]) x <- along(x, a, function(v) naive_dft(v, inverse))
  along(x, last, function(h) {
    full <- complex(m)
    full[1] <- Re(h[1])
    if (m > 1) for (q in 1:(m - 1)) {
      full[q + 1] <- if (q <= m %/% 2) h[q + 1] else Conj(h[m - q + 1])
    }
    if (m %% 2 == 0 && m > 0) full[m / 2 + 1] <- Re(h[m / 2 + 1])
    Re(naive_dft(full, inverse))
  })
}

# Unnormalised DCT and DST of types 1 to 4 in FFTW's conventions; `ortho`
# applies the corrections of the first and last entries that make the
# transforms orthogonal once scaled by 1/sqrt(P).
naive_dct <- function(x, type, ortho = FALSE) {
  n <- length(x)
  j <- 0:(n - 1)
  r2 <- sqrt(2)
  if (ortho && type == 1) x[c(1, n)] <- x[c(1, n)] * r2
  if (ortho && type == 3) x[1] <- x[1] * r2
  y <- switch(type,
    sapply(j, function(k) x[1] + (-1)^k * x[n] + 2 * sum(x[-c(1, n)] * cos(pi * j[-c(1, n)] * k / (n - 1)))),
    sapply(j, function(k) 2 * sum(x * cos(pi * k * (2 * j + 1) / (2 * n)))),
    sapply(j, function(k) x[1] + 2 * sum(x[-1] * cos(pi * j[-1] * (2 * k + 1) / (2 * n)))),
    sapply(j, function(k) 2 * sum(x * cos(pi * (2 * j + 1) * (2 * k + 1) / (4 * n)))))
  if (ortho && type == 1) y[c(1, n)] <- y[c(1, n)] / r2
  if (ortho && type == 2) y[1] <- y[1] / r2
  y
}

naive_dst <- function(x, type, ortho = FALSE) {
  n <- length(x)
  j <- 0:(n - 1)
  r2 <- sqrt(2)
  if (ortho && type == 3) x[n] <- x[n] * r2
  y <- switch(type,
    sapply(j, function(k) 2 * sum(x * sin(pi * (j + 1) * (k + 1) / (n + 1)))),
    sapply(j, function(k) 2 * sum(x * sin(pi * (2 * j + 1) * (k + 1) / (2 * n)))),
    sapply(j, function(k) (-1)^k * x[n] + 2 * sum(x[-n] * sin(pi * (j[-n] + 1) * (2 * k + 1) / (2 * n)))),
    sapply(j, function(k) 2 * sum(x * sin(pi * (2 * j + 1) * (2 * k + 1) / (4 * n)))))
  if (ortho && type == 2) y[n] <- y[n] / r2
  y
}

ref_r2r <- function(x, axes, n, sine, type, ortho = FALSE) {
  for (k in seq_along(axes)) x <- resize(x, axes[k], n[k])
  f <- if (sine) naive_dst else naive_dct
  for (a in axes) x <- along(x, a, function(v) f(v, type, ortho))
  x
}

# Tolerance scaled to the size of the problem.
tol_for <- function(n) 1e-13 * max(1, sum(n))

expect_close <- function(object, expected, n) {
  a <- as.vector(object)
  b <- as.vector(expected)
  expect_identical(length(a), length(b))
  err <- if (length(b)) max(Mod(a - b)) / (1 + max(Mod(b))) else 0
  expect_lt(err, tol_for(n))
}

# The condition contract: class, exact message and integer status.
expect_qorva_error <- function(expr, status, message, kind = NULL) {
  cnd <- tryCatch({
    expr
    NULL
  }, error = function(e) e)
  expect_s3_class(cnd, c("qorva_error", "error", "condition"), exact = FALSE)
  expect_s3_class(cnd, "qorva_error")
  expect_identical(cnd$status, as.integer(status))
  if (!is.null(kind)) expect_s3_class(cnd, paste0("qorva_error_", kind))
  if (!is.null(message)) expect_identical(conditionMessage(cnd), message)
  invisible(cnd)
}

rcomplex <- function(n) complex(real = rnorm(n), imaginary = rnorm(n))

# Raw routines, reached through the registered symbols of the namespace.
raw_fft <- function(x, kind, dims, axes, lens, forward = TRUE, norm = 0L, nthreads = 1L) {
  .Call(qorva:::qrv_fft_call, x, kind, dims, axes, lens, forward, norm, nthreads)
}
raw_r2r <- function(x, dst, dims, axes, lens, type, norm = 0L, ortho = FALSE, nthreads = 1L) {
  .Call(qorva:::qrv_r2r_call, x, dst, dims, axes, lens, type, norm, ortho, nthreads)
}
