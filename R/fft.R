# Multi-dimensional Fourier transforms of R arrays.
#
# A small transform costs less than the R code around it, so every function
# recognises the ordinary call shapes in its own body with primitive tests
# only (a closure call, even of a helper of ours, costs as much as several
# of them) and makes its one .Call. Anything else, including every invalid
# argument, takes the checked road of args.R, which reports what is wrong;
# the native routine validates what it is given in any case.

# fft_c2c, fft_full and fft_r2c differ only in their kind, in the types of x
# they take and in halving the last axis, so they share one body: `kind`,
# `complex_ok`, `half` and `what` come from the frame that made each one.
qrv_fourier_function <- function(kind, complex_ok, what) {
  half <- kind == qrv_kind_r2c
  function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL) {
    # x alone: only its type and the stored default need a look.
    if (nargs() == 1L && ((complex_ok && is.complex(x)) || is.double(x)) &&
        qrv_state$workers == 1L) {
      d <- dim(x)
      if (is.null(d)) {
        m <- length(x) + 0  # a double, cheaper than as.double()
        y <- .Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, qrv_norm_none, 1L)
        if (!half && !is.null(names(x))) names(y) <- names(x)
        return(y)
      }
      if (!half && length(d) <= 64L && is.null(dimnames(x))) {
        dims <- as.double(d)
        y <- .Call(qrv_fft_call, x, kind, dims, seq_along(d) - 1L, dims, TRUE, qrv_norm_none, 1L)
        dim(y) <- d
        return(y)
      }
    }
    d <- dim(x)
    # The stored default was checked when it was stored.
    if (is.null(workers)) {
      w <- qrv_state$workers
      if (w != 1L) w <- qrv_workers_or_null(w)
    } else {
      w <- workers
      if (!(is.numeric(w) && length(w) == 1L && !is.na(w) && w == 1)) w <- qrv_workers_or_null(w)
    }
    if ((is.double(x) || (complex_ok && is.complex(x))) && !is.null(w) &&
        is.logical(inverse) && length(inverse) == 1L && !is.na(inverse) &&
        is.character(norm) && length(norm) == 1L &&
        !is.null(code <- switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho,
                                n = qrv_norm_n))) {
      if (is.null(d)) {
        if ((is.null(axes) || (is.numeric(axes) && length(axes) == 1L && !is.na(axes) &&
                               axes == 1)) &&
            (is.null(n) || (is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 &&
                            n <= 2147483647 && n == trunc(n)))) {
          m <- length(x) + 0  # a double, cheaper than as.double()
          len <- if (is.null(n)) m else n + 0
          y <- .Call(qrv_fft_call, x, kind, m, 0L, len, !inverse, code, w)
          if (!half && !is.null(names(x)) && len == m) names(y) <- names(x)
          return(y)
        }
      } else if (length(d) <= 64L) {
        s <- qrv_plain_shape(d, axes, n)
        if (!is.null(s)) {
          ax <- s[[1L]]
          len <- s[[2L]]
          dims <- as.double(d)
          y <- .Call(qrv_fft_call, x, kind, dims, ax - 1L, len, !inverse, code, w)
          d[ax] <- len
          if (half) d[ax[length(ax)]] <- len[length(ax)] %/% 2 + 1
          if (is.null(dimnames(x))) {
            dim(y) <- d
            return(y)
          }
          return(qrv_finish(y, x, dims, ax - 1L, len, d, half))
        }
      }
    }
    qrv_fourier(x, kind, complex_ok, what, axes, n, inverse, norm, workers, sys.call())
  }
}

fft_c2c <- qrv_fourier_function(qrv_kind_c2c, TRUE, "a complex transform")
fft_full <- qrv_fourier_function(qrv_kind_c2c, FALSE, "the full spectrum of a real input")
fft_r2c <- qrv_fourier_function(qrv_kind_r2c, FALSE, "a real-to-complex transform")

fft_c2r <- function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = NULL) {
  # The stored default was checked when it was stored.
  if (is.null(workers)) {
    w <- qrv_state$workers
    if (w != 1L) w <- qrv_workers_or_null(w)
  } else {
    w <- workers
    if (!(is.numeric(w) && length(w) == 1L && !is.na(w) && w == 1)) w <- qrv_workers_or_null(w)
  }
  # A half spectrum of a vector, or of an array along all its axes or one,
  # with one real output length.
  if (is.complex(x) && !is.null(w) && !missing(n) &&
      is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 && n <= 2147483647 &&
      n == trunc(n) &&
      is.logical(inverse) && length(inverse) == 1L && !is.na(inverse) &&
      is.character(norm) && length(norm) == 1L &&
      !is.null(code <- switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho,
                              n = qrv_norm_n))) {
    d <- dim(x)
    if (is.null(d)) {
      if (is.null(axes) || (is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes == 1)) {
        return(.Call(qrv_fft_call, x, qrv_kind_c2r, as.double(length(x)), 0L, as.double(n),
                     !inverse, code, w))
      }
    } else if (length(d) <= 64L) {
      s <- qrv_plain_shape(d, axes, NULL)
      if (!is.null(s)) {
        ax <- s[[1L]]
        len <- s[[2L]]
        len[length(ax)] <- n
        dims <- as.double(d)
        y <- .Call(qrv_fft_call, x, qrv_kind_c2r, dims, ax - 1L, len, !inverse, code, w)
        d[ax] <- len
        if (is.null(dimnames(x))) {
          dim(y) <- d
          return(y)
        }
        return(qrv_finish(y, x, dims, ax - 1L, len, d, TRUE))
      }
    }
  }
  qrv_c2r(x, n, axes, inverse, norm, workers, sys.call())
}

# The checked roads of the transforms above.
qrv_fourier <- function(x, kind, complex_ok, what, axes, n, inverse, norm, workers, call) {
  if (is.object(x)) x <- unclass(x)
  if (!(complex_ok && is.complex(x))) {
    if (complex_ok && !(is.double(x) || is.integer(x) || is.logical(x)))
      qrv_abort(sprintf("`x` must be a complex or real (numeric) vector or array for %s", what),
                call)
    x <- qrv_real(x, what, call)
  }
  s <- qrv_shape(x, axes, n, call, fourier = TRUE)
  qrv_fourier_call(x, kind, s, inverse, norm, workers, kind == qrv_kind_r2c, call)
}

qrv_c2r <- function(x, n, axes, inverse, norm, workers, call) {
  if (is.object(x)) x <- unclass(x)
  if (!is.complex(x)) {
    if (!(is.double(x) || is.integer(x) || is.logical(x)))
      qrv_abort("`x` must be a complex vector or array for a complex-to-real transform", call)
    storage.mode(x) <- "complex"
  }
  if (missing(n))
    qrv_abort("`n`, the real output length of the last transformed axis, is missing", call)
  s <- qrv_shape(x, axes, NULL, call, fourier = TRUE)
  k <- length(s$axes)
  if (!is.numeric(n) || !(length(n) == 1L || length(n) == k) || anyNA(n) ||
      any(n < 0 | n != trunc(n)) || any(is.infinite(n)))
    qrv_abort("`n` must be one non-negative whole number, or one per transformed axis", call)
  if (length(n) == 1L) s$n[k] <- as.double(n) else s$n <- as.double(n)
  qrv_fourier_call(x, qrv_kind_c2r, s, inverse, norm, workers, FALSE, call)
}

qrv_fourier_call <- function(x, kind, s, inverse, norm, workers, half, call) {
  if (!qrv_is_flag(inverse)) qrv_abort("`inverse` must be TRUE or FALSE", call)
  code <- qrv_norm_code(norm, call)
  w <- qrv_workers(workers, call)
  dy <- if (!is.null(dim(x))) qrv_result_dim(s, half, call)
  y <- .Call(qrv_fft_call, x, kind, s$dims, s$axes, s$n, !inverse, code, w)
  qrv_finish(y, x, s$dims, s$axes, s$n, dy, kind != qrv_kind_c2c)
}
