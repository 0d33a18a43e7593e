\name{qorva_info}
\alias{qorva_info}
\title{Build and Run-Time Information}
\description{How the native library was built, and the state of its pool.}
\usage{qorva_info()}
\value{
  A named list: \code{ducc0_commit} (the SHA-1 of the ducc0 source archive
  built in), \code{scipy_commit} (a SciPy revision recorded at build time
  from the environment variable \env{QORVA_SCIPY_COMMIT}; forty zeros when
  none was given), \code{simd_backend}, \code{simd_width}, \code{fma},
  \code{threading}, \code{pool_size} (worker threads plus one; 1 while no
  pool exists), \code{hardware_threads}, \code{complex_path} and
  \code{fp_contract}.
}
\examples{
str(qorva_info())
}
\keyword{utilities}
