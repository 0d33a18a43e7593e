# Multi-dimensional Fourier transforms of R arrays. A call that gives only x
# (all axes, no padding, no scaling, one worker) goes straight to the .Call,
# since the argument checks cost more than a small transform; everything else
# goes through qrv_fourier.

fft_c2c <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  # nargs() and the type tests are primitives: this test costs next to nothing.
  if (nargs() == 1L && is.complex(x)) {
    d <- dim(x)
    if (is.null(d)) {
      d <- as.double(length(x))
      return(.Call(qrv_fft_call, x, 0L, d, 0L, d, TRUE, 0L, 1L))
    }
    if (length(d) <= 64L) {
      y <- .Call(qrv_fft_call, x, 0L, as.double(d), seq_along(d) - 1L, as.double(d), TRUE, 0L, 1L)
      dim(y) <- d
      return(y)
    }
  }
  if (!is.complex(x)) x <- qrv_real(x, "a complex transform", sys.call())
  qrv_fourier(x, 0L, axes, n, inverse, norm, workers, FALSE, sys.call())
}

fft_full <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  x <- qrv_real(x, "the full spectrum of a real input", sys.call())
  qrv_fourier(x, 0L, axes, n, inverse, norm, workers, FALSE, sys.call())
}

fft_r2c <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  if (nargs() == 1L && is.double(x) && is.null(dim(x))) {
    d <- as.double(length(x))
    return(.Call(qrv_fft_call, x, 1L, d, 0L, d, TRUE, 0L, 1L))
  }
  x <- qrv_real(x, "a real-to-complex transform", sys.call())
  qrv_fourier(x, 1L, axes, n, inverse, norm, workers, TRUE, sys.call())
}

fft_c2r <- function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = 1L) {
  call <- sys.call()
  if (!is.complex(x)) {
    if (!(is.numeric(x) || is.logical(x)))
      qrv_abort("`x` must be a complex vector or array for a complex-to-real transform", call)
    x <- x + 0i
  }
  if (missing(n))
    qrv_abort("`n`, the real output length of the last transformed axis, is missing", call)
  s <- qrv_shape(x, axes, NULL, call)
  k <- length(s$axes)
  if (!is.numeric(n) || !(length(n) == 1L || length(n) == k) || anyNA(n) ||
      any(n < 0 | n != trunc(n)) || any(is.infinite(n)))
    qrv_abort("`n` must be one non-negative whole number, or one per transformed axis", call)
  if (length(n) == 1L) s$n[k] <- as.double(n) else s$n <- as.double(n)
  qrv_fourier_call(x, 2L, s, inverse, norm, workers, FALSE, call)
}

# The checked road of the three transforms above.
qrv_fourier <- function(x, kind, axes, n, inverse, norm, workers, half, call) {
  qrv_fourier_call(x, kind, qrv_shape(x, axes, n, call), inverse, norm, workers, half, call)
}

qrv_fourier_call <- function(x, kind, s, inverse, norm, workers, half, call) {
  if (!qrv_is_flag(inverse)) qrv_abort("`inverse` must be TRUE or FALSE", call)
  y <- .Call(qrv_fft_call, x, kind, s$dims, s$axes, s$n, !inverse, qrv_norm_code(norm, call),
             qrv_workers(workers, call))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s, half)
  y
}
