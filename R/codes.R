# Codes shared with the native routines, as plain integers.

# Transform kinds of the Fourier routine. With a double x, the complex kind
# gives the full spectrum of the real input.
qrv_kind_c2c <- 0L
qrv_kind_r2c <- 1L
qrv_kind_c2r <- 2L

# Normalisation modes: none, division by the square root of the product of
# the output lengths (or of the DCT/DST terms), division by the product.
qrv_norm_none <- 0L
qrv_norm_ortho <- 1L
qrv_norm_n <- 2L

# The sine flag of the DCT/DST routine.
qrv_cosine <- 0L
qrv_sine <- 1L

# Settings kept between calls: the default worker count that
# qorva_set_workers() stored (also given to the native function table), and
# the hardware thread count, read from the library once when first needed.
# The transforms are made in frames below this environment, so they read
# the default as a plain variable; `qrv_state$...` would cost several times
# as much on every call.
qrv_state <- new.env(parent = topenv())
qrv_state$qrv_default_workers <- 1L
qrv_state$hardware <- NULL

# The transforms read the codes above, and the arguments of the frame that
# made each of them, on every call. Reading a variable of an enclosing frame
# costs R's byte code some 400 machine instructions (about 0.04
# microseconds), and the shortest call reads five of them, so qrv_inline()
# writes their values into a transform's body in place of their names, once,
# when the package is built. A body that assigned to one of those names
# would break on that line only, so it is refused here.
qrv_inline <- function(f, values) {
  values <- c(values, mget(c("qrv_kind_c2c", "qrv_kind_r2c", "qrv_kind_c2r", "qrv_norm_none",
                             "qrv_norm_ortho", "qrv_norm_n"), envir = topenv()))
  clash <- intersect(names(values), qrv_assigned(body(f)))
  if (length(clash) > 0L)
    stop("qrv_inline: the body assigns to ", paste(clash, collapse = ", "), call. = FALSE)
  body(f) <- eval(call("substitute", body(f), values))
  f
}

# The names that an expression assigns to, loop variables included.
qrv_assigned <- function(e) {
  if (!is.call(e)) return(character())
  head <- e[[1L]]
  own <- NULL
  if (is.symbol(head) && as.character(head) %in% c("<-", "=", "<<-", "for")) {
    target <- e[[2L]]
    while (is.call(target)) target <- target[[2L]]  # names(y) <- ... assigns to y
    own <- as.character(target)
  }
  c(own, unlist(lapply(as.list(e)[-1L], qrv_assigned)))
}
