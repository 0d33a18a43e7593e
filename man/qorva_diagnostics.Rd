\name{qorva_diagnostics}
\alias{qorva_diagnostics}
\alias{qorva_probe}
\alias{qorva_stress}
\alias{qorva_check_fft}
\title{Self-Checks of the Native Library}
\description{
  \code{qorva_probe} raises one kind of failure inside the library and
  returns the status it maps to. \code{qorva_stress} runs a thread stress
  test on a private group of threads. \code{qorva_check_fft} is an
  unnormalised one-dimensional transform of a whole vector on one thread,
  bypassing the shape handling of the other functions.
}
\usage{
qorva_probe(kind)
qorva_stress(workers = 2L, lifetimes = 10L, generations = 100L)
qorva_check_fft(z, inverse = FALSE)
}
\arguments{
  \item{kind}{4 (out of memory), 5 (system error), 6 (standard exception) or
    7 (other exception); any other number gives 0.}
  \item{workers}{threads per group, the caller included.}
  \item{lifetimes}{number of groups built and torn down in turn.}
  \item{generations}{number of jobs run by each group.}
  \item{z}{a complex (or numeric) vector; a \code{dim} is ignored.}
  \item{inverse}{\code{TRUE} for the backward transform.}
}
\value{
  \code{qorva_probe}: the status as an integer. \code{qorva_stress}: the sum
  of the job results, \code{lifetimes * generations * workers * (workers +
  1) / 2}; a failure is an error quoting the status and message.
  \code{qorva_check_fft}: a complex vector.
}
\examples{
qorva_probe(6)
qorva_stress(2, 3, 5)
qorva_check_fft(c(1, 1, 1, 1))
}
\keyword{utilities}
