\name{qorva_error}
\alias{qorva_error}
\title{Conditions Signalled by qorva}
\description{
  Every failure inside a transform (of the library's engine, its pool or
  its argument checks), and every invalid argument refused by the
  package's R functions, is signalled as an error condition of class
  \code{c("qorva_error_<kind>", "qorva_error", "error", "condition")}.
  \code{conditionMessage()} is the library's message, and the field
  \code{status} holds the status code as an integer:
  \tabular{lll}{
    1 \tab \code{qorva_error_invalid} \tab invalid argument\cr
    2 \tab \code{qorva_error_shape} \tab shape error\cr
    3 \tab \code{qorva_error_overflow} \tab size overflow\cr
    4 \tab \code{qorva_error_nomem} \tab out of memory\cr
    5 \tab \code{qorva_error_system} \tab system or thread error\cr
    6 \tab \code{qorva_error_engine} \tab other engine error\cr
    7 \tab \code{qorva_error_internal} \tab internal error or inconsistent arguments
  }
  The call of the condition is the user's call of the exported function
  (for \code{lapply(l, fft_c2c)} the call that \code{lapply} made), or
  \code{NULL} when a routine was reached otherwise.
}
\details{
  Not every failure is a \code{qorva_error}. R's own failures stay R's
  plain errors: for example \code{"cannot allocate vector of size ..."}
  when the result does not fit in memory, or an interrupt. The self-checks
  \code{\link{qorva_stress}} and \code{\link{qorva_check_fft}} report a
  failure of their routines as a plain error quoting the status and the
  message (\code{"qorva thread stress failed (...): ..."},
  \code{"qorva engine error ...: ..."}); only their argument checks signal
  a \code{qorva_error}.
}
\examples{
cnd <- tryCatch(dct(1, type = 1), qorva_error = function(e) e)
class(cnd)
cnd$status
conditionMessage(cnd)
}
\keyword{error}
