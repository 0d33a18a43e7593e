\name{qorva-package}
\alias{qorva-package}
\alias{qorva}
\docType{package}
\title{Fast Multi-Dimensional Fourier, Cosine and Sine Transforms}
\description{
  Discrete Fourier transforms (complex to complex, real to half spectrum,
  half spectrum to real, full spectrum of a real input) and discrete cosine
  and sine transforms of types 1 to 4, in double precision, over any list of
  axes of an array, computed by the 'ducc0' library on a worker pool of the
  package's own.
}
\details{
  Arrays are column-major as everywhere in R. Axes are numbered from 1. Each
  transformed axis has an output length; the input is zero-padded or cut to
  it before the transform. Results carry the \code{dim} of the output when
  the input had a \code{dim}.

  The transforms are \code{\link{fft_c2c}}, \code{\link{fft_full}},
  \code{\link{fft_r2c}}, \code{\link{fft_c2r}}, \code{\link{dct}} and
  \code{\link{dst}}; \code{\link{next_fast_len}} and
  \code{\link{prev_fast_len}} give lengths that transform fastest.
  Failures are signalled as conditions of class \code{"qorva_error"}
  (see \link{qorva_error}).

  Other packages can call the transforms from native code through the
  function table \code{"qorva_api_v1"}: list \code{LinkingTo: qorva},
  include \code{qrv_api.h} and fetch the table with
  \code{R_GetCCallable("qorva", "qorva_api_v1")}.
}
\seealso{\code{\link{qorva_info}}, \code{\link{qorva_set_workers}}}
\keyword{package}
