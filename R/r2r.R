# Multi-dimensional discrete cosine and sine transforms of real R arrays.
# Each function makes its own .Call, so that a failure names the user's call.

dct <- function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L) {
  # The plain DCT-II of a vector skips the argument checks (see fft_c2c).
  if (nargs() == 1L && is.double(x) && is.null(dim(x))) {
    d <- as.double(length(x))
    return(.Call(qrv_r2r_call, x, 0L, d, 0L, d, 2L, 0L, FALSE, 1L))
  }
  qrv_r2r(x, 0L, type, axes, n, norm, ortho, workers, "a DCT", sys.call())
}

dst <- function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L) {
  qrv_r2r(x, 1L, type, axes, n, norm, ortho, workers, "a DST", sys.call())
}

qrv_r2r <- function(x, sine, type, axes, n, norm, ortho, workers, what, call) {
  x <- qrv_real(x, what, call)
  if (!(is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 && type <= 4 &&
        type == trunc(type)))
    qrv_abort("`type` must be 1, 2, 3 or 4", call)
  if (!qrv_is_flag(ortho)) qrv_abort("`ortho` must be TRUE or FALSE", call)
  s <- qrv_shape(x, axes, n, call)
  y <- .Call(qrv_r2r_call, x, sine, s$dims, s$axes, s$n, as.integer(type),
             qrv_norm_code(norm, call), ortho, qrv_workers(workers, call))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}
