# Multi-dimensional discrete cosine and sine transforms of real R arrays.
# dct and dst differ only in their sine flag, so one maker gives both; they
# check their arguments as the Fourier transforms do (see fft.R).

qrv_r2r_function <- function(sine, what) {
  function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL) {
    if (missing(x)) qrv_abort_missing("x", "the vector or array to transform")
    # Early exit for the commonest call: x alone, a plain double vector, on
    # the default of one worker. It gives what the road below gives.
    if (nargs() == 1L && is.null(attributes(x)) && is.double(x) &&
        qrv_state$default_workers == 1L) {
      m <- length(x) + 0
      return(.Call(qrv_r2r_call, x, sine, m, 0L, m, 2L, qrv_norm_none, FALSE, 1L))
    }
    if (is.object(x) || !is.double(x)) x <- qrv_real(x, what)
    d <- dim(x)
    if (length(d) > 64L) qrv_abort(qrv_too_many_dims, sys.call())
    dims <- if (is.null(d)) length(x) + 0 else as.double(d)
    t <- 2L
    if (!missing(type)) {
      if (!(is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 && type <= 4 &&
            type == trunc(type)))
        qrv_abort("`type` must be 1, 2, 3 or 4", sys.call())
      t <- type
    }
    ax <- if (missing(axes) || is.null(axes)) seq_along(dims) else qrv_axes(axes, length(dims))
    len <- if (missing(n) || is.null(n)) dims[ax] else
      qrv_out_lengths(n, length(ax), !is.null(d))
    # dct and dst are forward transforms in SciPy's sense.
    code <- if (missing(norm)) qrv_norm_none else qrv_norm_code(norm, TRUE, "dct")
    # NULL: orthonormal exactly when norm is "ortho".
    o <- code == qrv_norm_ortho
    if (!missing(ortho) && !is.null(ortho)) {
      if (!qrv_is_flag(ortho)) qrv_abort("`ortho` must be NULL, TRUE or FALSE", sys.call())
      o <- ortho
    }
    w <- if (missing(workers) && qrv_state$default_workers == 1L) 1L else
      qrv_workers(workers)
    y <- .Call(qrv_r2r_call, x, sine, dims, ax - 1L, len, t, code, o, w)
    # Names and dimnames stay along the axes whose length stays (see fft.R).
    if (is.null(d)) {
      if (!is.null(names(x)) && len == dims) names(y) <- names(x)
      return(y)
    }
    d[ax] <- len
    dim(y) <- d
    if (!is.null(dimnames(x))) dimnames(y) <- qrv_kept_dimnames(x, dims, ax, len, FALSE)
    y
  }
}

dct <- qrv_r2r_function(qrv_cosine, "a DCT")
dst <- qrv_r2r_function(qrv_sine, "a DST")
