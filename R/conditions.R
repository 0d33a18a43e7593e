# Conditions raised by the native library and by the argument checks of the
# R functions. The status numbers are the library's; each has a class of its
# own below "qorva_error".

qrv_status_kinds <- c("invalid", "shape", "overflow", "nomem", "system", "engine", "internal")

qrv_condition <- function(code, message, call = NULL) {
  kind <- if (!is.na(code) && code >= 1L && code <= 7L) qrv_status_kinds[[code]] else "unknown"
  structure(
    class = c(paste0("qorva_error_", kind), "qorva_error", "error", "condition"),
    list(message = message, call = call, status = code)
  )
}

# Called by the native library with an integer status and a message; signals
# the condition and does not return. The call shown is the user's call of an
# exported function, or NULL when the routine was reached some other way.
qrv_signal_status <- function(code, message) {
  stop(qrv_condition(as.integer(code), as.character(message), qrv_user_call()))
}

# The exported name of function f, or NULL when f is none of the package's
# exports. Functions are recognised by identity, not by the name they were
# called under.
qrv_exported_name <- function(f) {
  ns <- environment(qrv_exported_name)
  for (name in getNamespaceExports(ns)) if (identical(f, get(name, envir = ns))) return(name)
  NULL
}

# The call of the innermost frame that runs an exported function of this
# package, so that lapply(l, fft_c2c) and do.call(fft_c2c, l) find theirs
# as well.
qrv_user_call <- function() {
  for (i in rev(seq_len(sys.nframe() - 1L)))
    if (!is.null(qrv_exported_name(sys.function(i)))) return(qrv_tidy_call(sys.call(i)))
  NULL
}

# do.call(fft_c2c, ...) calls the function object itself; the condition
# names it by its exported name instead, so that R prints the call as
# fft_c2c(...) rather than the whole function's source.
qrv_tidy_call <- function(call) {
  if (is.call(call) && is.function(call[[1L]])) {
    name <- qrv_exported_name(call[[1L]])
    if (!is.null(name)) call[[1L]] <- as.name(name)
  }
  call
}

# Argument errors of the R functions: status 1 (invalid argument) unless
# another status names the failure better.
qrv_abort <- function(message, call, status = 1L) {
  stop(qrv_condition(status, message, qrv_tidy_call(call)))
}
