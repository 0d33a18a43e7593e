# Multi-dimensional discrete cosine and sine transforms of real R arrays.
# dct and dst share one body, made for each with its sine flag (written into
# the body, see qrv_inline()), and take the same two roads as the Fourier
# transforms (see fft.R): their own body for the ordinary calls, and the
# checked road, qrv_r2r, for the rest.

qrv_r2r_function <- function(sine, what) {
  qrv_inline(function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL) {
    repeat {
      if (qrv_default_workers != 1L || !is.double(x)) break
      if (is.null(attributes(x))) {
        m <- length(x) + 0  # a double, cheaper than as.double()
        # A plain vector, with one argument besides it (see fft.R).
        k <- nargs()
        if (k == 1L) return(.Call(qrv_r2r_call, x, sine, m, 0L, m, 2L, qrv_norm_none, FALSE, 1L))
        if (k == 2L) {
          if (!missing(type)) {
            # A whole number 1 to 4 of either type: the routine reads it as an integer.
            if (is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 &&
                type <= 4 && type == trunc(type))
              return(.Call(qrv_r2r_call, x, sine, m, 0L, m, type, qrv_norm_none, FALSE, 1L))
          } else if (!missing(norm)) {
            code <- if (is.character(norm) && length(norm) == 1L)
              switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n)
            if (!is.null(code))
              return(.Call(qrv_r2r_call, x, sine, m, 0L, m, 2L, code, code == qrv_norm_ortho, 1L))
          } else if (!missing(ortho)) {
            if (is.null(ortho) || (is.logical(ortho) && length(ortho) == 1L && !is.na(ortho)))
              return(.Call(qrv_r2r_call, x, sine, m, 0L, m, 2L, qrv_norm_none,
                           !is.null(ortho) && ortho, 1L))
          }
        }
        d <- NULL
        named <- FALSE
      } else {
        if (is.object(x)) break
        d <- dim(x)
        named <- TRUE  # a vector with names or other attributes, when d is NULL
        if (is.null(d)) m <- length(x) + 0
      }
      # Any other ordinary call: each argument given is looked at in turn.
      if (!missing(type)) {
        if (!(is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 &&
              type <= 4 && type == trunc(type))) break
      }
      code <- qrv_norm_none
      if (!missing(norm)) {
        code <- if (is.character(norm) && length(norm) == 1L)
          switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n)
        if (is.null(code)) break
      }
      o <- code == qrv_norm_ortho
      if (!is.null(ortho)) {
        if (!(is.logical(ortho) && length(ortho) == 1L && !is.na(ortho))) break
        o <- ortho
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
        y <- .Call(qrv_r2r_call, x, sine, m, 0L, len, type, code, o, 1L)
        if (named && len == m && !is.null(names(x))) names(y) <- names(x)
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
      y <- .Call(qrv_r2r_call, x, sine, dims, ax - 1L, len, type, code, o, 1L)
      if (!is.null(dimnames(x))) return(qrv_finish(y, x, dims, ax - 1L, len, d, FALSE))
      dim(y) <- d
      return(y)
    }
    qrv_r2r(x, sine, type, axes, n, norm, ortho, workers, what, sys.call())
  }, list(sine = sine, what = what))
}
# Its frames, and so the transforms it makes, see the stored default.
environment(qrv_r2r_function) <- qrv_state

dct <- qrv_r2r_function(qrv_cosine, "a DCT")
dst <- qrv_r2r_function(qrv_sine, "a DST")

qrv_r2r <- function(x, sine, type, axes, n, norm, ortho, workers, what, call) {
  x <- qrv_real(x, what, call)
  if (!(is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 && type <= 4 &&
        type == trunc(type)))
    qrv_abort("`type` must be 1, 2, 3 or 4", call)
  if (!is.null(ortho) && !qrv_is_flag(ortho))
    qrv_abort("`ortho` must be NULL, TRUE or FALSE", call)
  s <- qrv_shape(x, axes, n, call)
  code <- qrv_norm_code(norm, call)
  if (is.null(ortho)) ortho <- code == qrv_norm_ortho
  w <- qrv_workers(workers, call)
  dy <- if (!is.null(dim(x))) qrv_result_dim(s, FALSE, call)
  y <- .Call(qrv_r2r_call, x, sine, s$dims, s$axes, s$n, as.integer(type), code, ortho, w)
  qrv_finish(y, x, s$dims, s$axes, s$n, dy, FALSE)
}
