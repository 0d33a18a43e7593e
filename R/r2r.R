# Multi-dimensional discrete cosine and sine transforms of real R arrays.
# Each function makes its own .Call, so that a failure names the user's call.

qrv_r2r_args <- function(type, ortho, call) {
  if (!(is.numeric(type) && length(type) == 1L && !is.na(type) && type >= 1 && type <= 4 &&
        type == trunc(type)))
    qrv_abort("`type` must be 1, 2, 3 or 4", call)
  if (!qrv_is_flag(ortho)) qrv_abort("`ortho` must be TRUE or FALSE", call)
}

dct <- function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L) {
  x <- qrv_real(x, "a DCT", sys.call())
  qrv_r2r_args(type, ortho, sys.call())
  s <- qrv_shape(x, axes, n, sys.call())
  y <- .Call(qrv_r2r_call, x, 0L, s$dims, s$axes, s$n, as.integer(type),
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()), ortho,
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}

dst <- function(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L) {
  x <- qrv_real(x, "a DST", sys.call())
  qrv_r2r_args(type, ortho, sys.call())
  s <- qrv_shape(x, axes, n, sys.call())
  y <- .Call(qrv_r2r_call, x, 1L, s$dims, s$axes, s$n, as.integer(type),
             if (identical(norm, "none")) 0L else qrv_norm_code(norm, sys.call()), ortho,
             if (identical(workers, 1L)) 1L else qrv_workers(workers, sys.call()))
  if (!is.null(dim(x))) dim(y) <- qrv_result_dim(s)
  y
}
