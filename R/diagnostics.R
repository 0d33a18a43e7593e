# Fast lengths, build information, the function table's default worker count
# and the self-checks of the native library.

qrv_lengths <- function(n, real, previous, call) {
  if (!is.numeric(n) || anyNA(n) || any(n < 0 | n > 2^52))
    qrv_abort("`n` must hold numbers between 0 and 2^52", call)
  if (!qrv_is_flag(real)) qrv_abort("`real` must be TRUE or FALSE", call)
  .Call(qrv_lengths_call, as.double(n), real, previous)
}

next_fast_len <- function(n, real = FALSE) qrv_lengths(n, real, FALSE, sys.call())

prev_fast_len <- function(n, real = FALSE) qrv_lengths(n, real, TRUE, sys.call())

qorva_info <- function() .Call(qrv_info)

qorva_set_workers <- function(n) {
  if (!(is.numeric(n) && length(n) == 1L && !is.na(n) && n == trunc(n) &&
        abs(n) <= .Machine$integer.max))
    qrv_abort("`n` must be one whole number", sys.call())
  .Call(qrv_set_workers_call, as.integer(n))
  invisible(as.integer(n))
}

qorva_probe <- function(kind) {
  if (!(is.numeric(kind) && length(kind) == 1L && !is.na(kind) && kind == trunc(kind) &&
        abs(kind) <= .Machine$integer.max))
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
  if (!is.complex(z)) {
    if (!(is.numeric(z) || is.logical(z))) qrv_abort("`z` must be a complex or numeric vector", call)
    z <- as.complex(z)
  }
  if (!qrv_is_flag(inverse)) qrv_abort("`inverse` must be TRUE or FALSE", call)
  .Call(qrv_scratch_c2c_call, z, !inverse)
}
