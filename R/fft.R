# Multi-dimensional Fourier transforms of R arrays.
#
# A small transform costs less than the R code around it, so each function
# takes two roads. Its own body takes every ordinary call: x a vector or an
# array without a class, along all its axes or one, one worker, and each
# argument that was given tested with a few primitives, the ones not given
# keeping their defaults unexamined. A plain vector (no attributes) with one
# argument besides it is found without a look at the others. The tests stay
# inline, as a call of a helper costs as much as several of them; only the
# rarer array cases call one. Whatever the body does not recognise, every
# invalid argument included, takes the checked road, which says what is
# wrong. The native routine validates what it is given in any case.

# fft_c2c, fft_full and fft_r2c differ only in their kind, in the types of x
# they take and in halving the last axis, so they share one body: `kind`,
# `complex_ok`, `what` and `half` are the values of the frame that made each
# one, written into its body by qrv_inline().
qrv_fourier_function <- function(kind, complex_ok, what) {
  half <- kind == qrv_kind_r2c
  qrv_inline(function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL) {
    repeat {
      if (qrv_default_workers != 1L || !((complex_ok && is.complex(x)) || is.double(x))) break
      if (is.null(attributes(x))) {
        m <- length(x) + 0  # a double, cheaper than as.double()
        k <- nargs()
        if (k == 1L) return(.Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, qrv_norm_none, 1L))
        # One argument: found without a look at the others.
        if (k == 2L) {
          if (!missing(inverse)) {
            if (is.logical(inverse) && length(inverse) == 1L && !is.na(inverse))
              return(.Call(qrv_fft_call, x, kind, m, 0L, m, !inverse, qrv_norm_none, 1L))
          } else if (!missing(n)) {
            if (is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 && n <= 2147483647 &&
                n == trunc(n))
              return(.Call(qrv_fft_call, x, kind, m, 0L, n + 0, TRUE, qrv_norm_none, 1L))
          } else if (!missing(norm)) {
            code <- if (is.character(norm) && length(norm) == 1L)
              switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n)
            if (!is.null(code)) return(.Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, code, 1L))
          } else if (!missing(axes)) {
            if (is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes == 1)
              return(.Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, qrv_norm_none, 1L))
          } else if (is.null(workers) ||
                     (is.numeric(workers) && length(workers) == 1L && !is.na(workers) &&
                      workers == 1)) {
            return(.Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, qrv_norm_none, 1L))
          }
        }
        d <- NULL
        named <- FALSE
      } else {
        if (is.object(x)) break
        d <- dim(x)
        named <- TRUE  # a vector with names or other attributes, when d is NULL
        if (is.null(d)) {
          m <- length(x) + 0
        } else if (nargs() == 1L && length(d) <= 64L && is.null(dimnames(x))) {
          # An array alone: all axes, as stats::fft.
          dims <- as.double(d)
          y <- .Call(qrv_fft_call, x, kind, dims, seq_along(d) - 1L, dims, TRUE, qrv_norm_none, 1L)
          if (half) d[length(d)] <- d[length(d)] %/% 2L + 1L
          dim(y) <- d
          return(y)
        }
      }
      # Any other ordinary call: each argument given is looked at in turn.
      fwd <- TRUE
      if (!missing(inverse)) {
        if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse))) break
        fwd <- !inverse
      }
      code <- qrv_norm_none
      if (!missing(norm)) {
        code <- if (is.character(norm) && length(norm) == 1L)
          switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n)
        if (is.null(code)) break
      }
      if (!(is.null(workers) || (is.numeric(workers) && length(workers) == 1L &&
                                 !is.na(workers) && workers == 1))) break
      if (is.null(d)) {
        len <- m
        if (!is.null(n)) {
          if (!(is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 && n <= 2147483647 &&
                n == trunc(n))) break
          len <- n + 0
        }
        if (!is.null(axes) &&
            !(is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes == 1)) break
        y <- .Call(qrv_fft_call, x, kind, m, 0L, len, fwd, code, 1L)
        if (named && !half && len == m && !is.null(names(x))) names(y) <- names(x)
        return(y)
      }
      if (length(d) > 64L) break
      ax <- if (is.null(axes)) {
        seq_along(d)
      } else if (is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes >= 1 &&
                 axes <= length(d) && axes == trunc(axes)) {
        as.integer(axes)
      } else {
        qrv_all_axes(axes, length(d))
      }
      if (is.null(ax)) break
      dims <- as.double(d)
      len <- dims[ax]
      if (!is.null(n)) {
        len <- qrv_plain_lengths(n, length(ax))
        if (is.null(len)) break
        d[ax] <- as.integer(len)
      }
      y <- .Call(qrv_fft_call, x, kind, dims, ax - 1L, len, fwd, code, 1L)
      if (half) d[ax[length(ax)]] <- d[ax[length(ax)]] %/% 2L + 1L
      if (!is.null(dimnames(x))) return(qrv_finish(y, x, dims, ax - 1L, len, d, half))
      dim(y) <- d
      return(y)
    }
    qrv_fourier(x, kind, complex_ok, what, axes, n, inverse, norm, workers, sys.call())
  }, list(kind = kind, complex_ok = complex_ok, what = what, half = half))
}
# Its frames, and so the transforms it makes, see the stored default.
environment(qrv_fourier_function) <- qrv_state

fft_c2c <- qrv_fourier_function(qrv_kind_c2c, TRUE, "a complex transform")
fft_full <- qrv_fourier_function(qrv_kind_c2c, FALSE, "the full spectrum of a real input")
fft_r2c <- qrv_fourier_function(qrv_kind_r2c, FALSE, "a real-to-complex transform")

fft_c2r <- qrv_inline(function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = NULL) {
  repeat {
    if (!is.complex(x) || qrv_default_workers != 1L || missing(n) ||
        !(is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 && n <= 2147483647 &&
          n == trunc(n))) break
    if (is.null(attributes(x))) {
      # fft_c2r(h, n) of a plain vector: only n needs a look.
      if (nargs() == 2L)
        return(.Call(qrv_fft_call, x, qrv_kind_c2r, length(x) + 0, 0L, n + 0, FALSE,
                     qrv_norm_none, 1L))
      d <- NULL
    } else {
      if (is.object(x)) break
      d <- dim(x)
    }
    # Any other ordinary call: each argument given is looked at in turn.
    fwd <- FALSE
    if (!missing(inverse)) {
      if (!(is.logical(inverse) && length(inverse) == 1L && !is.na(inverse))) break
      fwd <- !inverse
    }
    code <- qrv_norm_none
    if (!missing(norm)) {
      code <- if (is.character(norm) && length(norm) == 1L)
        switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n)
      if (is.null(code)) break
    }
    if (!(is.null(workers) || (is.numeric(workers) && length(workers) == 1L &&
                               !is.na(workers) && workers == 1))) break
    if (is.null(d)) {
      # The one axis of a vector is the halved one: no names are kept.
      if (!is.null(axes) &&
          !(is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes == 1)) break
      return(.Call(qrv_fft_call, x, qrv_kind_c2r, length(x) + 0, 0L, n + 0, fwd, code, 1L))
    }
    if (length(d) > 64L) break
    ax <- if (is.null(axes)) {
      seq_along(d)
    } else if (is.numeric(axes) && length(axes) == 1L && !is.na(axes) && axes >= 1 &&
               axes <= length(d) && axes == trunc(axes)) {
      as.integer(axes)
    } else {
      qrv_all_axes(axes, length(d))
    }
    if (is.null(ax)) break
    dims <- as.double(d)
    len <- dims[ax]
    last <- ax[length(ax)]
    len[length(ax)] <- n + 0
    d[last] <- as.integer(n)
    y <- .Call(qrv_fft_call, x, qrv_kind_c2r, dims, ax - 1L, len, fwd, code, 1L)
    if (!is.null(dimnames(x))) return(qrv_finish(y, x, dims, ax - 1L, len, d, TRUE))
    dim(y) <- d
    return(y)
  }
  qrv_c2r(x, n, axes, inverse, norm, workers, sys.call())
}, list())
environment(fft_c2r) <- qrv_state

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
