# Multi-dimensional Fourier transforms of R arrays.
#
# Each function checks its arguments in the order of its formals, each once
# where it is read, and raises the error of the first that is wrong. An
# argument that is missing (not given, or passed on by a wrapper as a
# missing argument of its own) keeps its default and is not looked at. The
# checks that several transforms share are in args.R.

# fft_c2c, fft_full and fft_r2c differ only in their kind, in the types of x
# they take and in halving the last axis, so one maker gives all three.
qrv_fourier_function <- function(kind, complex_ok, what) {
  half <- kind == qrv_kind_r2c
  function(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL) {
    if (missing(x)) qrv_abort_missing("x", "the vector or array to transform")
    # Early exit for the commonest call: x alone, a plain vector, on the
    # default of one worker. It gives what the road below gives.
    if (nargs() == 1L && is.null(attributes(x)) &&
        (is.double(x) || (complex_ok && is.complex(x))) && qrv_state$default_workers == 1L) {
      m <- length(x) + 0
      return(.Call(qrv_fft_call, x, kind, m, 0L, m, TRUE, qrv_norm_none, 1L))
    }
    if (is.object(x) || !(is.double(x) || (complex_ok && is.complex(x))))
      x <- qrv_real(x, what, complex_ok)
    d <- dim(x)
    if (length(d) > 64L) qrv_abort(qrv_too_many_dims, sys.call())
    dims <- if (is.null(d)) length(x) + 0 else as.double(d)
    ax <- if (missing(axes) || is.null(axes)) seq_along(dims) else
      qrv_axes(axes, length(dims), TRUE)
    len <- if (missing(n) || is.null(n)) dims[ax] else
      qrv_out_lengths(n, length(ax), !is.null(d), half)
    fwd <- if (missing(inverse)) TRUE else qrv_forward(inverse)
    code <- if (missing(norm)) qrv_norm_none else qrv_norm_code(norm, fwd, "fft_c2c")
    w <- if (missing(workers) && qrv_state$default_workers == 1L) 1L else
      qrv_workers(workers)
    y <- .Call(qrv_fft_call, x, kind, dims, ax - 1L, len, fwd, code, w)
    # A vector keeps its names, an array its dimnames, along the axes whose
    # length stays; the halved axis of a half spectrum keeps none.
    if (is.null(d)) {
      if (!is.null(names(x)) && !half && len == dims) names(y) <- names(x)
      return(y)
    }
    d[ax] <- len
    if (half) d[ax[length(ax)]] <- len[length(len)] %/% 2 + 1
    dim(y) <- d
    if (!is.null(dimnames(x))) dimnames(y) <- qrv_kept_dimnames(x, dims, ax, len, half)
    y
  }
}

fft_c2c <- qrv_fourier_function(qrv_kind_c2c, TRUE, "a complex transform")
fft_full <- qrv_fourier_function(qrv_kind_c2c, FALSE, "the full spectrum of a real input")
fft_r2c <- qrv_fourier_function(qrv_kind_r2c, FALSE, "a real-to-complex transform")

fft_c2r <- function(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = NULL) {
  if (missing(x)) qrv_abort_missing("x", "the vector or array to transform")
  if (is.object(x)) x <- unclass(x)
  if (!is.complex(x)) {
    if (!(is.double(x) || is.integer(x) || is.logical(x)))
      qrv_abort("`x` must be a complex vector or array for a complex-to-real transform", sys.call())
    storage.mode(x) <- "complex"
  }
  d <- dim(x)
  if (length(d) > 64L) qrv_abort(qrv_too_many_dims, sys.call())
  dims <- if (is.null(d)) length(x) + 0 else as.double(d)
  if (missing(n)) qrv_abort_missing("n", "the real output length of the last transformed axis")
  # n comes before axes, so it is counted against the axes as listed; the
  # count is an argument of its own, read only after n.
  n <- qrv_out_lengths(n, if (missing(axes) || is.null(axes)) length(dims) else length(axes),
                       !is.null(d), last_only = TRUE)
  ax <- if (missing(axes) || is.null(axes)) seq_along(dims) else
    qrv_axes(axes, length(dims), TRUE)
  len <- dims[ax]
  if (length(n) == 1L) len[length(ax)] <- n else len <- n
  fwd <- if (missing(inverse)) FALSE else qrv_forward(inverse)
  code <- if (missing(norm)) qrv_norm_none else qrv_norm_code(norm, fwd, "fft_c2c")
  w <- if (missing(workers) && qrv_state$default_workers == 1L) 1L else
    qrv_workers(workers)
  y <- .Call(qrv_fft_call, x, qrv_kind_c2r, dims, ax - 1L, len, fwd, code, w)
  # The last axis of the input is a half spectrum, so it keeps no names.
  if (is.null(d)) return(y)
  d[ax] <- len
  dim(y) <- d
  if (!is.null(dimnames(x))) dimnames(y) <- qrv_kept_dimnames(x, dims, ax, len, TRUE)
  y
}
