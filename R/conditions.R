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
# the condition and does not return. The call shown is that of the user's
# call of an exported function, when there is one.
qrv_signal_status <- function(code, message) {
  stop(qrv_condition(as.integer(code), as.character(message), qrv_user_call()))
}

# The innermost call of an exported function of this package on the stack,
# else the caller of qrv_signal_status.
qrv_user_call <- function() {
  calls <- sys.calls()
  exported <- getNamespaceExports("qorva")
  for (i in rev(seq_along(calls))) {
    f <- calls[[i]][[1L]]
    if (is.call(f) && (identical(f[[1L]], quote(`::`)) || identical(f[[1L]], quote(`:::`))))
      f <- f[[3L]]
    if (is.symbol(f) && as.character(f) %in% exported) return(calls[[i]])
  }
  n <- length(calls)
  if (n >= 3L) calls[[n - 2L]] else NULL
}

# Argument errors of the R functions, as status 1 (invalid argument).
qrv_abort <- function(message, call) {
  stop(qrv_condition(1L, message, call))
}
