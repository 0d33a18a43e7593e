# The careful argument checks shared by the transform functions. The
# transforms run them only when a call is not one of the ordinary shapes
# that their own bodies recognise with a few primitive tests, so each check
# here may take its time; each raises the error that names what the
# argument takes. `call` is passed as the promise sys.call(), which is only
# forced to report an error.

qrv_is_flag <- function(x) is.logical(x) && length(x) == 1L && !is.na(x)

qrv_is_count <- function(x, min = 0) {
  is.numeric(x) && length(x) == 1L && !is.na(x) && x >= min && x == trunc(x) &&
    x <= 2147483647
}

# One whole number that R's integers hold: -2147483647 to 2147483647.
qrv_is_int <- function(x) {
  is.numeric(x) && length(x) == 1L && !is.na(x) && x == trunc(x) && abs(x) <= 2147483647
}

qrv_norm_code <- function(norm, call) {
  if (is.character(norm) && length(norm) == 1L && !is.na(norm)) {
    code <- switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n, NULL)
    if (!is.null(code)) return(code)
  }
  qrv_abort('`norm` must be "none", "ortho" or "n"', call)
}

# The worker count a transform runs with. NULL and 0 mean the default that
# qorva_set_workers() stored; negative counts count back from the hardware
# threads (-1: all of them); no count exceeds the hardware threads, nor 2
# while _R_CHECK_LIMIT_CORES_ asks for the limit. These are the rules of the
# native function table, so R calls and other packages' calls follow one
# setting.
qrv_workers <- function(workers, call) {
  if (is.null(workers)) return(qrv_resolve_workers(0L))
  if (!qrv_is_int(workers))
    qrv_abort(paste("`workers` must be NULL or one whole number within the 32-bit integer range:",
                    "a thread count, 0 for the default of qorva_set_workers(),",
                    "or a negative count back from the hardware threads (-1: all)"), call)
  qrv_resolve_workers(as.integer(workers))
}

qrv_resolve_workers <- function(r) {
  if (r == 0L) r <- qrv_state$qrv_default_workers
  if (r == 1L) return(1L)
  hw <- qrv_hardware_threads()
  if (r < 0L) r <- max(r + hw + 1L, 1L)
  if (r > hw) r <- hw
  # Only a count above 2 can meet the limit, so only then is it read.
  if (r > 2L) {
    limit <- Sys.getenv("_R_CHECK_LIMIT_CORES_", "")
    if (nzchar(limit) && limit != "false" && limit != "FALSE") r <- 2L
  }
  max(r, 1L)
}

# The library's own count of hardware threads, as the function table uses
# it (at most 2^20), read once per session.
qrv_hardware_threads <- function() {
  hw <- qrv_state$hardware
  if (is.null(hw)) {
    hw <- as.integer(min(max(.Call(qrv_info)$hardware_threads, 1), 2^20))
    qrv_state$hardware <- hw
  }
  hw
}

# ---- ordinary calls ----
# Two helpers of the transforms' own bodies for the rarer ordinary calls on
# arrays; each returns NULL for anything it does not recognise, which then
# takes the checked road.

# The axes 1 to nd when `axes` lists all of them in order, else NULL (one
# axis alone is recognised in the transforms' bodies).
qrv_all_axes <- function(axes, nd) {
  if (is.numeric(axes) && length(axes) == nd && !anyNA(axes) && all(axes == seq_len(nd)))
    seq_len(nd)
}

# An ordinary `n` for k listed axes, as doubles: one whole number per axis
# that R's dim holds.
qrv_plain_lengths <- function(n, k) {
  if (is.numeric(n) && length(n) == k && !anyNA(n) && all(n >= 0 & n <= 2147483647 & n == trunc(n)))
    n + 0
}

# Extents of x (dim(x), or its length), the 1-based axes to transform
# (default: all) and the output length along each (default: the extents).
# Returns the extents as doubles, the axes 0-based and the lengths as doubles.
qrv_shape <- function(x, axes, n, call, fourier = FALSE) {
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
    if (!is.numeric(axes) || length(axes) < 1L || anyNA(axes) || any(axes != trunc(axes))) {
      msg <- "`axes` must be a non-empty vector of whole numbers"
      # The habit of stats::fft(z, TRUE): the second argument here is `axes`.
      if (fourier && qrv_is_flag(axes)) msg <- sprintf("%s; did you mean `inverse = %s`?", msg, axes)
      qrv_abort(msg, call)
    }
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
# last transformed axis halved for a half spectrum. R's dim holds no extent
# above .Machine$integer.max, so a larger one is refused before any work.
qrv_result_dim <- function(s, half, call) {
  d <- s$dims
  d[s$axes + 1L] <- s$n
  if (half) {
    a <- s$axes[length(s$axes)] + 1L
    d[a] <- floor(d[a] / 2) + 1
  }
  if (any(d > 2147483647))
    qrv_abort("an output extent exceeds 2147483647, the largest extent of an R array", call,
              status = 3L)
  d
}

# Gives y the dim dy (NULL for a plain vector) and the names or dimnames of
# x along every axis whose length the transform leaves as it was. A
# transformed axis keeps them only when its output length equals its extent
# and it is not the halved axis of a half spectrum (`halved`).
qrv_finish <- function(y, x, dims, axes, n, dy, halved) {
  keep <- n == dims[axes + 1L]
  if (halved) keep[length(keep)] <- FALSE
  if (is.null(dy)) {
    if (!is.null(names(x)) && keep) names(y) <- names(x)
    return(y)
  }
  dim(y) <- dy
  dn <- dimnames(x)
  if (!is.null(dn)) {
    dn[axes[!keep] + 1L] <- list(NULL)
    dimnames(y) <- dn
  }
  y
}

# The numbers of x as a double vector or array. A classed vector counts as
# the plain vector beneath it, as in stats::fft: a factor gives its codes, a
# Date its day numbers; the class and its attributes are not kept.
qrv_real <- function(x, what, call) {
  if (is.object(x)) x <- unclass(x)
  if (is.double(x)) return(x)
  if (is.integer(x) || is.logical(x)) {
    storage.mode(x) <- "double"
    return(x)
  }
  qrv_abort(sprintf("`x` must be a real (numeric) vector or array for %s", what), call)
}
