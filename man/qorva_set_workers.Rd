\name{qorva_set_workers}
\alias{qorva_set_workers}
\title{Default Worker Count of the Function Table}
\description{
  Sets the worker count that transforms called by other packages through
  the function table \code{"qorva_api_v1"} use when they ask for 0 workers.
}
\usage{qorva_set_workers(n)}
\arguments{
  \item{n}{a whole number. Negative values count back from the hardware
    threads (-1: all of them); 0 means 1.}
}
\details{
  A table call resolves its request (0: this default) to between 1 and the
  number of hardware threads, and to at most 2 when the environment
  variable \env{_R_CHECK_LIMIT_CORES_} is set to a non-empty value other
  than \code{"false"} and \code{"FALSE"}. The R functions of this package
  are not affected: they use their \code{workers} argument.
}
\value{\code{n} as an integer, invisibly.}
\examples{
qorva_set_workers(1)
}
\keyword{utilities}
