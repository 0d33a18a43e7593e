# Argument checks shared by the functions of the package. Those named in
# the transforms' bodies are called only for an argument that was given,
# and raise their error with the call of the transform that called them,
# sys.call(-1), which is only evaluated to report an error.

qrv_is_flag <- function(x) is.logical(x) && length(x) == 1L && !is.na(x)

qrv_is_count <- function(x, min = 0) {
  is.numeric(x) && length(x) == 1L && !is.na(x) && x >= min && x == trunc(x) &&
    x <= 2147483647
}

# One whole number that R's integers hold: -2147483647 to 2147483647.
qrv_is_int <- function(x) {
  is.numeric(x) && length(x) == 1L && !is.na(x) && x == trunc(x) && abs(x) <= 2147483647
}

# The numbers of x as a double vector or array, for an x that is neither
# double nor (where `complex` allows it) complex. A classed vector counts as
# the plain vector beneath it, as in stats::fft: a factor gives its codes, a
# Date its day numbers; the class and its attributes are not kept.
qrv_real <- function(x, what, complex = FALSE) {
  if (is.object(x)) x <- unclass(x)
  if (is.double(x) || (complex && is.complex(x))) return(x)
  if (is.integer(x) || is.logical(x)) {
    storage.mode(x) <- "double"
    return(x)
  }
  qrv_abort(sprintf("`x` must be a %s vector or array for %s",
                    if (complex) "complex or real (numeric)" else "real (numeric)", what),
            sys.call(-1))
}

qrv_too_many_dims <- "arrays of more than 64 dimensions are not supported"

# The refusal of a required argument that was not given (or that a wrapper
# passed on missing), with the call of the function that requires it.
qrv_abort_missing <- function(arg, what, call = sys.call(-1)) {
  qrv_abort(sprintf("`%s`, %s, is missing", arg, what), call)
}

# The 1-based axes to transform among nd, as integers.
qrv_axes <- function(axes, nd, fourier = FALSE) {
  if (!is.numeric(axes) || length(axes) < 1L || anyNA(axes) || any(axes != trunc(axes))) {
    msg <- "`axes` must be a non-empty vector of whole numbers"
    # The habit of stats::fft(z, TRUE): the second argument here is `axes`.
    if (fourier && qrv_is_flag(axes)) msg <- sprintf("%s; did you mean `inverse = %s`?", msg, axes)
    qrv_abort(msg, sys.call(-1))
  }
  if (any(axes < 1 | axes > nd))
    qrv_abort(sprintf("`axes` must lie between 1 and %d, the number of dimensions of `x`", nd),
              sys.call(-1))
  if (length(axes) > 1L && anyDuplicated(axes))
    qrv_abort("`axes` must not repeat an axis", sys.call(-1))
  as.integer(axes)
}

# The output lengths `n` of k transformed axes, as doubles: one
# non-negative whole number per axis or, for a complex-to-real transform
# (`last_only`), also one number alone, the length of the last axis. The
# result must be able to hold them: an array keeps its extents in dim,
# which holds none above 2147483647 (`half`: the last is halved, n/2+1), and
# no vector is longer than 2^52. Both are refused before any work.
qrv_out_lengths <- function(n, k, array, half = FALSE, last_only = FALSE) {
  if (!(is.numeric(n) && (length(n) == k || (last_only && length(n) == 1L)) && !anyNA(n) &&
        all(n >= 0 & n == trunc(n) & n < Inf))) {
    msg <- if (last_only) "`n` must be one non-negative whole number, or one per transformed axis"
           else "`n` must hold one non-negative whole number per transformed axis"
    qrv_abort(sprintf("%s: %d here", msg, k), sys.call(-1))
  }
  if (!array) {
    if (any(n > 2^52))
      qrv_abort("`n` exceeds 2^52, the largest length of an R vector", sys.call(-1), status = 3L)
  } else {
    extents <- n
    if (half) extents[k] <- floor(n[k] / 2) + 1
    if (any(extents > 2147483647))
      qrv_abort("an output extent exceeds 2147483647, the largest extent of an R array",
                sys.call(-1), status = 3L)
  }
  as.double(n)
}

# The dimnames of x that the result of a transform along `axes` to the
# output lengths n keeps: those of every axis whose length stays, that is an
# axis not transformed, or one whose output length equals its extent and
# that is not the halved axis of a half spectrum (the last of `axes`, when
# `halved`).
qrv_kept_dimnames <- function(x, dims, axes, n, halved) {
  changed <- n != dims[axes]
  if (halved) changed[length(changed)] <- TRUE
  dn <- dimnames(x)
  dn[axes[changed]] <- list(NULL)
  dn
}

# The forward flag of the routine: the opposite of `inverse`.
qrv_forward <- function(inverse) {
  if (!qrv_is_flag(inverse))
    qrv_abort("`inverse` must be TRUE or FALSE", sys.call(-1))
  !inverse
}

# The code of a norm mode. NumPy's and SciPy's "forward" and "backward"
# name the direction that is scaled, so the message names the mode that
# matches them in the transform's direction, and the help page that maps
# the others.
qrv_norm_code <- function(norm, forward, page) {
  one <- is.character(norm) && length(norm) == 1L && !is.na(norm)
  if (one) {
    code <- switch(norm, none = qrv_norm_none, ortho = qrv_norm_ortho, n = qrv_norm_n, NULL)
    if (!is.null(code)) return(code)
  }
  msg <- '`norm` must be "none", "ortho" or "n"'
  if (one && norm %in% c("forward", "backward"))
    msg <- sprintf('%s; norm = "%s" of NumPy and SciPy is norm = "%s" here (see ?%s)', msg, norm,
                   if ((norm == "forward") == forward) "n" else "none", page)
  qrv_abort(msg, sys.call(-1))
}

# The worker count a transform runs with. NULL and 0 mean the default that
# qorva_set_workers() stored; negative counts count back from the hardware
# threads (-1: all of them); no count exceeds the hardware threads, nor 2
# while _R_CHECK_LIMIT_CORES_ asks for the limit. These are the rules of the
# native function table, so R calls and other packages' calls follow one
# setting. A `workers` that the caller passed on as a missing argument counts
# as NULL, as for the transforms' other arguments.
qrv_workers <- function(workers) {
  if (missing(workers) || is.null(workers)) return(qrv_resolve_workers(0L))
  if (!qrv_is_int(workers))
    qrv_abort(paste("`workers` must be NULL or one whole number within the 32-bit integer range:",
                    "a thread count, 0 for the default of qorva_set_workers(),",
                    "or a negative count back from the hardware threads (-1: all)"), sys.call(-1))
  qrv_resolve_workers(as.integer(workers))
}

qrv_resolve_workers <- function(r) {
  if (r == 0L) r <- qrv_state$default_workers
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
