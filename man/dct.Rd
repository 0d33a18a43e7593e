\name{dct}
\alias{dct}
\alias{dst}
\title{Multi-Dimensional Discrete Cosine and Sine Transforms}
\description{
  DCT and DST of types 1 to 4 over a list of axes of a real vector or array.
}
\usage{
dct(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL)
dst(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = NULL, workers = NULL)
}
\arguments{
  \item{x}{a real (numeric or logical) vector or array. A classed vector (a
    factor, \code{Date}, \dots) counts as the numbers beneath it.}
  \item{type}{the transform type, 1, 2, 3 or 4.}
  \item{axes}{the axes to transform, numbered from 1; \code{NULL} means all.}
  \item{n}{output length along each listed axis; \code{NULL} means the
    extents of \code{x}. The input is zero-padded or cut to them. A
    result that R cannot hold is refused as in \code{\link{fft_c2c}}.}
  \item{norm}{\code{"none"}, \code{"n"} (division by \eqn{P}{P}) or
    \code{"ortho"} (division by \eqn{\sqrt{P}}{sqrt(P)}), where
    \eqn{P}{P} is the product over the listed axes of \eqn{2(n-1)}{2(n-1)}
    for DCT-I, \eqn{2(n+1)}{2(n+1)} for DST-I and \eqn{2n}{2n} otherwise.}
  \item{ortho}{\code{TRUE} applies the corrections of the first and last
    entries that, together with the division by \eqn{\sqrt{P}}{sqrt(P)} of
    \code{norm = "ortho"}, make the transform orthonormal; it does not
    change the scale factor. \code{NULL}, the default, means \code{TRUE}
    exactly when \code{norm = "ortho"}, so \code{norm = "ortho"} alone gives
    the orthonormal transform; \code{norm = "ortho", ortho = FALSE} gives
    the plain transform divided by \eqn{\sqrt{P}}{sqrt(P)}.}
  \item{workers}{the number of threads, resolved as in
    \code{\link{fft_c2c}}: \code{NULL} or 0 take the default of
    \code{\link{qorva_set_workers}}, negative counts count back from the
    hardware threads, and no count exceeds them (nor 2 under
    \env{_R_CHECK_LIMIT_CORES_}). Threads stay in the pool until the
    package is unloaded.}
}
\details{
  For \eqn{x_0, \dots, x_{n-1}}{x[0], ..., x[n-1]} and
  \eqn{k = 0, \dots, n-1}{k = 0, ..., n-1} the unnormalised transforms
  (\code{norm = "none"}, \code{ortho = FALSE}) are
  \tabular{ll}{
    DCT-I \tab \eqn{y_k = x_0 + (-1)^k x_{n-1} + 2\sum_{j=1}^{n-2} x_j \cos(\pi jk/(n-1))}{y[k] = x[0] + (-1)^k x[n-1] + 2 sum(j = 1 to n-2) x[j] cos(pi j k/(n-1))}\cr
    DCT-II \tab \eqn{y_k = 2\sum_{j=0}^{n-1} x_j \cos(\pi k(2j+1)/(2n))}{y[k] = 2 sum(j = 0 to n-1) x[j] cos(pi k (2j+1)/(2n))}\cr
    DCT-III \tab \eqn{y_k = x_0 + 2\sum_{j=1}^{n-1} x_j \cos(\pi j(2k+1)/(2n))}{y[k] = x[0] + 2 sum(j = 1 to n-1) x[j] cos(pi j (2k+1)/(2n))}\cr
    DCT-IV \tab \eqn{y_k = 2\sum_{j=0}^{n-1} x_j \cos(\pi (2j+1)(2k+1)/(4n))}{y[k] = 2 sum(j = 0 to n-1) x[j] cos(pi (2j+1)(2k+1)/(4n))}\cr
    DST-I \tab \eqn{y_k = 2\sum_{j=0}^{n-1} x_j \sin(\pi (j+1)(k+1)/(n+1))}{y[k] = 2 sum(j = 0 to n-1) x[j] sin(pi (j+1)(k+1)/(n+1))}\cr
    DST-II \tab \eqn{y_k = 2\sum_{j=0}^{n-1} x_j \sin(\pi (2j+1)(k+1)/(2n))}{y[k] = 2 sum(j = 0 to n-1) x[j] sin(pi (2j+1)(k+1)/(2n))}\cr
    DST-III \tab \eqn{y_k = (-1)^k x_{n-1} + 2\sum_{j=0}^{n-2} x_j \sin(\pi (j+1)(2k+1)/(2n))}{y[k] = (-1)^k x[n-1] + 2 sum(j = 0 to n-2) x[j] sin(pi (j+1)(2k+1)/(2n))}\cr
    DST-IV \tab \eqn{y_k = 2\sum_{j=0}^{n-1} x_j \sin(\pi (2j+1)(2k+1)/(4n))}{y[k] = 2 sum(j = 0 to n-1) x[j] sin(pi (2j+1)(2k+1)/(4n))}
  }
  applied along each listed axis in turn. DCT-I needs output lengths of at
  least 2 (see below for empty arrays). Types 2 and 3 are inverse to each
  other, and types 1 and 4 are their own inverses, up to the factor
  \eqn{P}{P}.

  These are the definitions of SciPy's \code{scipy.fft.dct} and
  \code{dst}, whose \code{norm} maps as follows (likewise for \code{dst}):
  \tabular{ll}{
    \code{dct(x, type, norm="backward")} \tab \code{dct(x, type)}\cr
    \code{dct(x, type, norm="ortho")} \tab \code{dct(x, type, norm = "ortho")}\cr
    \code{dct(x, type, norm="forward")} \tab \code{dct(x, type, norm = "n")}
  }
  and SciPy's \code{idct(x, type, norm)} is the DCT of the inverse type
  (3 for 2, 2 for 3, 1 and 4 for themselves) with \code{norm = "n"} for
  \code{"backward"}, \code{"ortho"} for \code{"ortho"} and \code{"none"}
  for \code{"forward"}.

  Arguments are checked, and missing ones take their defaults, as in
  \code{\link{fft_c2c}}.
}
\value{
  A real vector or array with the output extents; it has a \code{dim}
  when \code{x} has one. Names and dimnames are kept as in
  \code{\link{fft_c2c}}: along every axis whose length is unchanged; other
  attributes are not.

  When \code{x} or the result has no element, nothing is transformed: the
  result has the output extents and holds zeros, and the output lengths
  are not checked against the type. So \code{dct(numeric(0))} and
  \code{dct(c(1, 2), type = 1, n = 0)} are \code{numeric(0)}, and
  \code{dct(matrix(0, 0, 1), type = 1)} is \code{matrix(0, 0, 1)}, although
  DCT-I needs lengths of at least 2.
}
\seealso{\code{\link{fft_r2c}}; errors are described in \link{qorva_error}.}
\examples{
x <- c(1, 2, 3, 4)
dct(x)
y <- dct(x, norm = "ortho")              # orthonormal
all.equal(dct(y, type = 3, norm = "ortho"), x)
dst(matrix(1:6, 2), type = 1, axes = 2)
}
\keyword{math}
