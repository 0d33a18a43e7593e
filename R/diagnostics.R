# Fast lengths, build information, the default worker count and the
# self-checks of the native library.

qrv_lengths <- function(n, real, previous, call) {
  if (missing(n)) qrv_abort_missing("n", "the transform lengths", call)
  # A classed vector counts as its numbers (see qrv_real).
  if (is.object(n)) n <- unclass(n)
  if (!is.numeric(n) || anyNA(n) || any(n < 0 | n > 2^52))
    qrv_abort("`n` must hold numbers between 0 and 2^52", call)
  if (!qrv_is_flag(real)) qrv_abort("`real` must be TRUE or FALSE", call)
  .Call(qrv_lengths_call, as.double(n), real, previous)
}

next_fast_len <- function(n, real = FALSE) qrv_lengths(n, real, FALSE, sys.call())

prev_fast_len <- function(n, real = FALSE) qrv_lengths(n, real, TRUE, sys.call())

qorva_info <- function() .Call(qrv_info)

# The default serves the package's own transforms (workers = NULL or 0) and
# the native function table alike; both resolve it by the same rule.
qorva_set_workers <- function(n) {
  if (missing(n)) qrv_abort_missing("n", "the default worker count")
  if (!qrv_is_int(n))
    qrv_abort("`n` must be one whole number between -2147483647 and 2147483647", sys.call())
  n <- as.integer(n)
  .Call(qrv_set_workers_call, n)
  qrv_state$default_workers <- n
  invisible(n)
}

qorva_probe <- function(kind) {
  if (missing(kind)) qrv_abort_missing("kind", "the kind of failure to raise")
  if (!qrv_is_int(kind))
    qrv_abort("`kind` must be one whole number", sys.call())
  .Call(qrv_probe_call, as.integer(kind))
}

qorva_stress <- function(workers = 2L, lifetimes = 10L, generations = 100L) {
  call <- sys.call()
  if (!qrv_is_count(workers, 1)) qrv_abort("`workers` must be a whole number of at least 1", call)
  if (!qrv_is_count(lifetimes)) qrv_abort("`lifetimes` must be a non-negative whole number", call)
  if (!qrv_is_count(generations)) qrv_abort("`generations` must be a non-negative whole number", call)
  .Call(qrv_stress_call, as.integer(workers), as.integer(lifetimes), as.integer(generations))
}

qorva_check_fft <- function(z, inverse = FALSE) {
  call <- sys.call()
  if (missing(z)) qrv_abort_missing("z", "the vector to transform", call)
  if (is.object(z)) z <- unclass(z)
  if (!is.complex(z)) {
    if (!(is.numeric(z) || is.logical(z))) qrv_abort("`z` must be a complex or numeric vector", call)
    z <- as.complex(z)
  }
  .Call(qrv_scratch_c2c_call, z, qrv_forward(inverse))
}
