\name{next_fast_len}
\alias{next_fast_len}
\alias{prev_fast_len}
\title{Fast Transform Lengths}
\description{
  The smallest length not below, or the largest length not above, each
  given length whose prime factors all lie in \{2, 3, 5\} (real transforms)
  or \{2, 3, 5, 7, 11\} (complex transforms).
}
\usage{
next_fast_len(n, real = FALSE)
prev_fast_len(n, real = FALSE)
}
\arguments{
  \item{n}{numeric vector of lengths between 0 and \eqn{2^{52}}{2^52}; fractions
    are truncated toward zero.}
  \item{real}{\code{TRUE} for the lengths of real transforms.}
}
\value{A double vector of the same length as \code{n}; 0 gives 0.}
\examples{
next_fast_len(c(7, 13, 1001))
next_fast_len(7, real = TRUE)
prev_fast_len(1025)
}
\keyword{math}
