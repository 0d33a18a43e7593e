# Multi-dimensional discrete cosine and sine transforms of real R arrays.
# dct and dst share one body, made for each with its sine flag, and recognise
# the ordinary call shapes in it as the Fourier transforms do (see fft.R);
# the rest takes the checked road, qrv_r2r.

qrv_r2r_function <- function(sine, what) {
  function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL) {
    d <- dim(x)
    # x alone: the DCT-II or DST-II of a vector, unnormalised.
    if (nargs() == 1L && is.double(x) && is.null(d) && qrv_state$workers == 1L) {
      m <- length(x) + 0  # a double, cheaper than as.double()
      y <- .Call(qrv_r2r_call, x, sine, m, 0L, m, 2L, qrv_norm_none, FALSE, 1L)
      if (!is.null(names(x))) names(y) <- names(x)
      return(y)
    }
    # The stored default was checked when it was stored.
    if (is.null(workers)) {
      w <- qrv_state$workers
      if (w != 1L) w <- qrv_workers_or_null(w)
    } else {
      w <- workers
      if (!(is.numeric(w) && length(w) == 1L && !is.na(w) && w == 1)) w <- qrv_workers_or_null(w)
    }
    if (is.double(x) && !is.null(w) &&
        is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 && type <= 4 &&
        type == trunc(type) &&
        is.character(norm) && length(norm) == 1L &&
        !is.null(code <- switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho,
                                n = qrv_norm_n)) &&
        (is.null(ortho) || (is.logical(ortho) && length(ortho) == 1L && !is.na(ortho)))) {
      o <- if (is.null(ortho)) code == qrv_norm_ortho else ortho
      if (is.null(d)) {
        if ((is.null(axes) || (is.numeric(axes) && length(axes) == 1L && !is.na(axes) &&
                               axes == 1)) &&
            (is.null(n) || (is.numeric(n) && length(n) == 1L && !is.na(n) && n >= 0 &&
                            n <= 2147483647 && n == trunc(n)))) {
          m <- length(x) + 0  # a double, cheaper than as.double()
          len <- if (is.null(n)) m else n + 0
          y <- .Call(qrv_r2r_call, x, sine, m, 0L, len, as.integer(type), code, o, w)
          if (!is.null(names(x)) && len == m) names(y) <- names(x)
          return(y)
        }
      } else if (length(d) <= 64L) {
        s <- qrv_plain_shape(d, axes, n)
        if (!is.null(s)) {
          ax <- s[[1L]]
          len <- s[[2L]]
          dims <- as.double(d)
          y <- .Call(qrv_r2r_call, x, sine, dims, ax - 1L, len, as.integer(type), code, o, w)
          d[ax] <- len
          if (is.null(dimnames(x))) {
            dim(y) <- d
            return(y)
          }
          return(qrv_finish(y, x, dims, ax - 1L, len, d, FALSE))
        }
      }
    }
    qrv_r2r(x, sine, type, axes, n, norm, ortho, workers, what, sys.call())
  }
}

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
