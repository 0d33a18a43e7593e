\name{fft_c2c}
\alias{fft_c2c}
\alias{fft_full}
\alias{fft_r2c}
\alias{fft_c2r}
\title{Multi-Dimensional Discrete Fourier Transforms}
\description{
  Fourier transforms over a list of axes of a vector or array: complex to
  complex, the full complex spectrum of a real input, real to half spectrum
  and half spectrum to real.
}
\usage{
fft_c2c(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
fft_full(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
fft_r2c(x, axes = NULL, n = NULL, inverse = FALSE, norm = "none", workers = NULL)
fft_c2r(x, n, axes = NULL, inverse = TRUE, norm = "none", workers = NULL)
}
\arguments{
  \item{x}{a vector or array: complex (or numeric, treated as complex) for
    \code{fft_c2c} and \code{fft_c2r}, real (numeric or logical) for
    \code{fft_full} and \code{fft_r2c}. Its extents are \code{dim(x)}, or
    \code{length(x)} when it has no \code{dim}. A classed vector (a
    factor, \code{Date}, \code{difftime}, \dots) counts as the numbers
    beneath it, as in \code{\link[stats]{fft}}.}
  \item{axes}{the axes to transform, numbered from 1, in the order of
    transformation; \code{NULL} means all axes. The last listed axis is the
    one halved by \code{fft_r2c} and \code{fft_c2r}.}
  \item{n}{the output length along each listed axis (one per axis);
    \code{NULL} means the extents of \code{x}. The input is zero-padded or
    cut to these lengths. For \code{fft_c2r}, \code{n} is required: either
    one number, the real output length of the last listed axis (the other
    axes keep their extents), or one length per listed axis. Because it is
    required, \code{n} comes second in \code{fft_c2r}, before \code{axes},
    so that the common call is \code{fft_c2r(h, n)}. The result must fit in R: no
    output extent of an array above 2147483647, the largest extent that
    \code{dim} holds, and no vector longer than \eqn{2^{52}}{2^52}; a larger
    \code{n} is refused before any work with status 3
    (\code{qorva_error_overflow}).}
  \item{inverse}{\code{FALSE} for the forward transform (exponent
    \eqn{-2\pi i jk/n}{-2 pi i j k/n}), \code{TRUE} for the backward one
    (\eqn{+2\pi i jk/n}{+2 pi i j k/n}). No
    transform is normalised unless \code{norm} says so.}
  \item{norm}{\code{"none"} (no scaling), \code{"n"} (division by the
    product of the output lengths) or \code{"ortho"} (division by its square
    root).}
  \item{workers}{the number of threads. \code{NULL} or 0 take the default
    set with \code{\link{qorva_set_workers}} (1 until changed); a negative
    count counts back from the hardware threads (-1: all of them, -2: all
    but one); no count goes above the hardware threads, nor above 2 while
    the environment variable \env{_R_CHECK_LIMIT_CORES_} is set to a
    non-empty value other than \code{"false"} and \code{"FALSE"}. These are
    the rules of the native function table. Threads, once started, stay in
    the package's pool until the package is unloaded.}
}
\details{
  \code{fft_r2c} returns \eqn{n/2+1}{n/2+1} (integer division) elements along the
  last listed axis, the non-redundant half of the spectrum; \code{fft_c2r}
  reads that many elements of it (padding or cutting the half spectrum as
  needed) and returns the real array with output length \eqn{n}{n} there. The
  imaginary parts of the self-conjugate entries are ignored. Normalisation
  always counts the full output lengths, so
  \code{fft_c2r(fft_r2c(x), n = m, norm = "n")} returns \code{x}, where
  \code{m} is the extent of \code{x} along the last listed axis (its
  length for a vector, its number of columns for a matrix transformed over
  both axes).

  \code{inverse} and \code{norm} relate to NumPy's and SciPy's
  \code{fft}/\code{ifft} (and \code{rfft}/\code{irfft} for
  \code{fft_r2c}/\code{fft_c2r}) as follows:
  \tabular{ll}{
    \code{fft(a, norm="backward")} \tab \code{inverse = FALSE, norm = "none"}\cr
    \code{ifft(a, norm="backward")} \tab \code{inverse = TRUE, norm = "n"}\cr
    \code{fft(a, norm="ortho")} \tab \code{inverse = FALSE, norm = "ortho"}\cr
    \code{ifft(a, norm="ortho")} \tab \code{inverse = TRUE, norm = "ortho"}\cr
    \code{fft(a, norm="forward")} \tab \code{inverse = FALSE, norm = "n"}\cr
    \code{ifft(a, norm="forward")} \tab \code{inverse = TRUE, norm = "none"}
  }
  \code{stats::fft(z, inverse = TRUE)} is \code{inverse = TRUE,
  norm = "none"}.

  When some axis grows, the input is copied into a zero-filled array once;
  when axes only shrink, \code{x} is read in place. \code{x} is never
  modified.

  Arguments are checked in the order of the formals, each when it is
  read, and the first that is wrong is reported. An argument that is
  missing takes its default, also when a wrapper passes on a missing
  argument of its own: with \code{wrap <- function(x, inv) fft_c2c(x,
  inverse = inv)}, \code{wrap(x)} is \code{fft_c2c(x)}. Only \code{x},
  and \code{n} of \code{fft_c2r}, have no default: when missing, they are
  refused as any invalid argument is (see \link{qorva_error}), \code{x}
  before every other argument.
}
\value{
  A complex vector or array (a real one for \code{fft_c2r}) with the output
  extents: \code{x}'s extents with the output lengths put in (halved along
  the last listed axis for \code{fft_r2c}). It has a \code{dim} when
  \code{x} has one.

  The result keeps the \code{dimnames} of \code{x} (the \code{names} of
  a vector) along every axis whose length the transform leaves unchanged:
  an axis that is not transformed, or one whose output length equals its
  extent, except the halved axis of \code{fft_r2c} and \code{fft_c2r}.
  Other attributes, such as a class or \code{tsp}, are not kept.

  When \code{x} or the result has no element, nothing is transformed: the
  result has the output extents and holds zeros. An axis of length 0 that
  \code{fft_r2c} halves has 0/2 + 1 = 1 entry, so \code{fft_r2c(numeric(0))}
  is \code{0+0i} and \code{fft_r2c(matrix(0, 3, 0))} is
  \code{matrix(0i, 3, 1)}, and \code{fft_c2r(fft_r2c(numeric(0)), 0)} is \code{numeric(0)}
  again; \code{fft_c2c(complex(0))} is \code{complex(0)}.
}
\seealso{\code{\link{dct}}, \code{\link{next_fast_len}},
  \code{\link[stats]{fft}}; errors are described in \link{qorva_error}.}
\examples{
m <- matrix(rnorm(12), 4, 3)
all.equal(fft_c2c(m), stats::fft(m))
h <- fft_r2c(m)
dim(h)                       # 4 x 2: the last axis is halved
all.equal(fft_c2r(h, 3, norm = "n"), m)
fft_c2c(1:4 + 0i, n = 8)     # zero-padded to 8
fft_full(m, axes = 2)        # along the rows only
}
\keyword{math}
