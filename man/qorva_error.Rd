\name{qorva_error}
\alias{qorva_error}
\title{Conditions Signalled by qorva}
\description{
  Every failure of a transform, and every invalid argument of the package's
  functions, is signalled as an error condition of class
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
}
\examples{
cnd <- tryCatch(dct(1, type = 1), qorva_error = function(e) e)
class(cnd)
cnd$status
conditionMessage(cnd)
}
\keyword{error}
