\name{qorva_set_workers}
\alias{qorva_set_workers}
\title{Default Worker Count}
\description{
  Sets the worker count that the package's transforms use with
  \code{workers = NULL} (their default) or \code{workers = 0}, and that
  transforms called by other packages through the function table
  \code{"qorva_api_v1"} use when they ask for 0 workers.
}
\usage{qorva_set_workers(n)}
\arguments{
  \item{n}{one whole number between -2147483647 and 2147483647. Negative
    values count back from the hardware threads (-1: all of them); 0 means
    1.}
}
\details{
  The R functions and the table resolve a request alike (0, and
  \code{NULL} in R: this default): a negative count counts back from the
  hardware threads, the result lies between 1 and the number of hardware
  threads, and it is at most 2 when the environment variable
  \env{_R_CHECK_LIMIT_CORES_} is set to a non-empty value other than
  \code{"false"} and \code{"FALSE"} (read at each call). The default is 1
  until changed; it is not kept between sessions.

  The pool starts a thread only when a transform first asks for more
  threads than it has; threads then stay, idle between transforms, until
  the package is unloaded.
}
\value{\code{n} as an integer, invisibly.}
\examples{
qorva_set_workers(1)
}
\keyword{utilities}
