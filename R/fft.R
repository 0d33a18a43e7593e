# Multi-dimensional Fourier transforms of R arrays. Each function makes its
# own .Call, so that a failure names the call the user wrote.

fft_c2c <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  if (!is.complex(x)) x <- qrv_real(x, "a complex transform", sys.call())
  s <- qrv_shape(x, axes, n, sys.call())
  if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse)))
    qrv_abort("`inverse` must be TRUE or FALSE", sys.call())
  y <- .Call(qrv_fft_call, x, 0L, s$dims, s$axes, s$n, !inverse, 
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()),
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}

fft_full <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  x <- qrv_real(x, "the full spectrum of a real input", sys.call())
  s <- qrv_shape(x, axes, n, sys.call())
  if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse)))
    qrv_abort("`inverse` must be TRUE or FALSE", sys.call())
  y <- .Call(qrv_fft_call, x, 0L, s$dims, s$axes, s$n, !inverse, 
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()),
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}

fft_r2c <- function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = 1L) {
  x <- qrv_real(x, "a real-to-complex transform", sys.call())
  s <- qrv_shape(x, axes, n, sys.call())
  if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse)))
    qrv_abort("`inverse` must be TRUE or FALSE", sys.call())
  y <- .Call(qrv_fft_call, x, 1L, s$dims, s$axes, s$n, !inverse, 
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()),
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s, half = TRUE)
  y
}

fft_c2r <- function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = 1L) {
  if (!is.complex(x)) {
    if (!(is.numeric(x) || is.logical(x)))
      qrv_abort("`x` must be a complex vector or array for a complex-to-real transform", sys.call())
    x <- x + 0i
  }
  if (missing(n))
    qrv_abort("`n`, the real output length of the last transformed axis, is missing", sys.call())
  s <- qrv_shape(x, axes, NULL, sys.call())
  k <- length(s$axes)
  if (!is.numeric(n) || !(length(n) == 1L || length(n) == k) || anyNA(n) ||
      any(n < 0 | n != trunc(n)) || any(is.infinite(n)))
    qrv_abort("`n` must be one non-negative whole number, or one per transformed axis", sys.call())
  if (length(n) == 1L) s$n[k] <- as.double(n) else s$n <- as.double(n)
  if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse)))
    qrv_abort("`inverse` must be TRUE or FALSE", sys.call())
  y <- .Call(qrv_fft_call, x, 2L, s$dims, s$axes, s$n, !inverse, 
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()),
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}
