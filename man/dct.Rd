\name{dct}
\alias{dct}
\alias{dst}
\title{Multi-Dimensional Discrete Cosine and Sine Transforms}
\description{
  DCT and DST of types 1 to 4 over a list of axes of a real vector or array.
}
\usage{
dct(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L)
dst(x, type = 2L, axes = NULL, n = NULL, norm = "none", ortho = FALSE, workers = 1L)
}
\arguments{
  \item{x}{a real (numeric or logical) vector or array.}
  \item{type}{the transform type, 1, 2, 3 or 4.}
  \item{axes}{the axes to transform, numbered from 1; \code{NULL} means all.}
  \item{n}{output length along each listed axis; \code{NULL} means the
    extents of \code{x}. The input is zero-padded or cut to them.}
  \item{norm}{\code{"none"}, \code{"n"} (division by \eqn{P}) or
    \code{"ortho"} (division by \eqn{\sqrt{P}}), where \eqn{P} is the
    product over the listed axes of \eqn{2(n-1)} for DCT-I,
    \eqn{2(n+1)} for DST-I and \eqn{2n} otherwise.}
  \item{ortho}{\code{TRUE} applies the corrections of the first and last
    entries that, together with \code{norm = "ortho"}, make the transform
    orthonormal. It does not change the scale factor.}
  \item{workers}{number of threads to use, at least 1.}
}
\details{
  The unnormalised transforms follow the usual conventions, e.g. the DCT-II
  of \eqn{x_0,\dots,x_{n-1}} is
  \eqn{y_k = 2\sum_j x_j \cos(\pi k(2j+1)/(2n))}. DCT-I needs output lengths
  of at least 2. Types 2 and 3 are inverse to each other, and types 1 and 4
  are their own inverses, up to the factor \eqn{P}.
}
\value{A real vector or array with the output extents; it has a \code{dim}
  when \code{x} has one.}
\seealso{\code{\link{fft_r2c}}; errors are described in \link{qorva_error}.}
\examples{
x <- c(1, 2, 3, 4)
dct(x)
y <- dct(x, norm = "ortho", ortho = TRUE)
all.equal(dct(y, type = 3, norm = "ortho", ortho = TRUE), x)
dst(matrix(1:6, 2), type = 1, axes = 2)
}
\keyword{math}
