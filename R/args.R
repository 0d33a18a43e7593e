# Argument checks shared by the transform functions. They run before every
# .Call and are kept cheap, since they dominate the cost of small transforms:
# the common cases return early, and `call` is passed as the promise
# sys.call(), which is only forced to report an error.

qrv_is_flag <- function(x) is.logical(x) && length(x) == 1L && !is.na(x)

qrv_is_count <- function(x, min = 0) {
  is.numeric(x) && length(x) == 1L && !is.na(x) && x >= min && x == trunc(x) &&
    x <= 2147483647
}

qrv_norm_code <- function(norm, call) {
  if (identical(norm, "none")) return(0L)
  if (is.character(norm) && length(norm) == 1L && !is.na(norm)) {
    code <- switch(norm, none = 0L, ortho = 1L, n = 2L, NULL)
    if (!is.null(code)) return(code)
  }
  qrv_abort('`norm` must be "none", "ortho" or "n"', call)
}

qrv_workers <- function(workers, call) {
  if (identical(workers, 1L)) return(1L)
  if (!qrv_is_count(workers, 1)) qrv_abort("`workers` must be a whole number of at least 1", call)
  as.integer(workers)
}

# Extents of x (dim(x), or its length), the 1-based axes to transform
# (default: all) and the output length along each (default: the extents).
# Returns the extents as doubles, the axes 0-based and the lengths as doubles.
qrv_shape <- function(x, axes, n, call) {
  d <- dim(x)
  if (is.null(d)) {
    d <- as.double(length(x))
    if (is.null(axes) && is.null(n)) return(list(dims = d, axes = 0L, n = d))
  } else if (is.null(axes) && is.null(n) && length(d) <= 64L) {
    d <- as.double(d)
    return(list(dims = d, axes = seq_along(d) - 1L, n = d))
  }
  nd <- length(d)
  if (nd > 64L) qrv_abort("arrays of more than 64 dimensions are not supported", call)
  if (is.null(axes)) {
    axes <- seq_len(nd)
  } else {
    if (!is.numeric(axes) || length(axes) < 1L || anyNA(axes) || any(axes != trunc(axes)))
      qrv_abort("`axes` must be a non-empty vector of whole numbers", call)
    if (any(axes < 1 | axes > nd))
      qrv_abort(sprintf("`axes` must lie between 1 and %d, the number of dimensions of `x`", nd),
                call)
    if (anyDuplicated(axes)) qrv_abort("`axes` must not repeat an axis", call)
  }
  if (is.null(n)) {
    n <- d[axes]
  } else if (!is.numeric(n) || length(n) != length(axes) || anyNA(n) || any(n < 0 | n != trunc(n)) ||
             any(is.infinite(n))) {
    qrv_abort("`n` must hold one non-negative whole number per transformed axis", call)
  }
  list(dims = as.double(d), axes = as.integer(axes) - 1L, n = as.double(n))
}

# The dim of the result: x's extents with the output lengths put in, the
# last transformed axis halved for a half spectrum.
qrv_result_dim <- function(s, half = FALSE) {
  d <- s$dims
  d[s$axes + 1L] <- s$n
  if (half) {
    a <- s$axes[length(s$axes)] + 1L
    d[a] <- floor(d[a] / 2) + 1
  }
  d
}

qrv_real <- function(x, what, call) {
  if (is.double(x)) return(x)
  if (is.numeric(x) || is.logical(x)) {
    storage.mode(x) <- "double"
    return(x)
  }
  qrv_abort(sprintf("`x` must be a real (numeric) vector or array for %s", what), call)
}
