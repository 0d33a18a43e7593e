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
qrv_state <- new.env(parent = emptyenv())
qrv_state$default_workers <- 1L
qrv_state$hardware <- NULL
