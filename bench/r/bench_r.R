# R-level benchmarks: qorva's R functions against stats::fft and the fftw
# package on the same inputs, one worker, and the R-call floor.
#
#   Rscript bench/r/bench_r.R <out.csv> <floor.so> <direct.so> [--smoke]
#
# Every figure is the median of bench::mark's timed iterations over three
# rounds in alternating order, taken after one untimed warm-up call of each
# expression. Results of the peers are
# compared with qorva's once, before timing, so a wrong result stops the run.

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 3L) stop("usage: bench_r.R <out.csv> <floor.so> <direct.so> [--smoke]")
out_csv <- args[[1L]]
floor_so <- args[[2L]]
direct_so <- args[[3L]]
smoke <- "--smoke" %in% args

suppressPackageStartupMessages({
  library(qorva)
  library(bench)
  library(fftw)
})

floor_dll <- dyn.load(floor_so)
floor_sym <- getNativeSymbolInfo("qrv_bench_floor", floor_dll)
fresh_sym <- getNativeSymbolInfo("qrv_bench_fresh", floor_dll)
direct_sym <- getNativeSymbolInfo("qrv_bench_direct", dyn.load(direct_so))

set.seed(1)
min_time <- if (smoke) 0.01 else 0.6
rounds <- if (smoke) 1L else 3L
min_iter <- if (smoke) 2L else 3L
max_iter <- if (smoke) 20L else 100000L

cplx <- function(n) complex(real = runif(n, -1, 1), imaginary = runif(n, -1, 1))

rows <- list()

# Times the named expressions of `exprs` (quoted calls evaluated in `env`)
# and records one row per peer. `group` names the table the case belongs to,
# `label` the case, `native` the name of the matching native benchmark of the
# direct ducc0 call (or NA) and `size` the number of elements.
# `fresh` adds the peer "fresh_result": a .Call that allocates a result of
# that many elements (complex unless `fresh_real`) and writes it once.
# `direct` adds the peer "ducc0_R": the same ducc0 call through .Call on the
# argument of qorva's expression (kind 0 c2c, 1 r2c, 3 full spectrum,
# 4 DCT-II), checked against qorva's result.
measure <- function(group, label, size, native, exprs, env, fresh = NA, fresh_real = FALSE,
                    direct = NA) {
  if (!is.na(direct)) {
    env$direct_sym <- direct_sym
    env$direct_kind <- as.integer(direct)
    arg <- exprs[[1L]][[2L]]
    same(.Call(direct_sym, eval(arg, env), as.integer(direct)), eval(exprs[[1L]], env),
         "direct ducc0")
    exprs$ducc0_R <- bquote(.Call(direct_sym, .(arg), direct_kind))
  }
  if (!is.na(fresh)) {
    env$fresh_sym <- fresh_sym
    env$fresh_n <- fresh
    env$fresh_cplx <- !fresh_real
    exprs$fresh_result <- quote(.Call(fresh_sym, fresh_cplx, fresh_n))
  }
  for (nm in names(exprs)) eval(exprs[[nm]], env)  # warm-up
  # Rounds in alternating order, so that no peer always runs first (after
  # the others' garbage) or last; each figure is the median of the rounds'
  # medians.
  med <- matrix(NA_real_, length(exprs), rounds, dimnames = list(names(exprs), NULL))
  itr <- integer(length(exprs))
  names(itr) <- names(exprs)
  for (r in seq_len(rounds)) {
    ord <- if (r %% 2L == 1L) names(exprs) else rev(names(exprs))
    m <- bench::mark(exprs = exprs[ord], env = env, check = FALSE, min_time = min_time / rounds,
                     min_iterations = min_iter, max_iterations = max_iter,
                     filter_gc = FALSE, memory = FALSE, time_unit = "s")
    med[ord, r] <- as.numeric(m$median)
    itr[ord] <- itr[ord] + m$n_itr
  }
  medians <- apply(med, 1L, stats::median)
  for (nm in names(exprs)) {
    rows[[length(rows) + 1L]] <<- data.frame(
      group = group, case = label, size = size, peer = nm, median_s = medians[[nm]],
      iterations = itr[[nm]], native = native, stringsAsFactors = FALSE)
  }
  m <- list(median = medians)
  cat(sprintf("%-10s %-18s %s\n", group, label,
              paste(sprintf("%s=%.3gms", names(exprs), 1e3 * as.numeric(m$median)),
                    collapse = " ")))
}

# Stops when two results differ by more than rounding at this size.
same <- function(a, b, what) {
  a <- as.vector(a)
  b <- as.vector(b)
  tol <- 1e-12 * max(1, max(Mod(b))) * log2(length(b) + 1)
  if (length(a) != length(b) || max(Mod(a - b)) > tol)
    stop(sprintf("%s: results differ from qorva's", what), call. = FALSE)
}

shape_label <- function(d) paste(format(d, scientific = FALSE, trim = TRUE), collapse = "x")

# ---- complex to complex ----
c2c_1d <- if (smoke) c(64, 1009) else c(64, 1024, 1009, 4096, 65536, 2^20, 1e6)
for (n in c2c_1d) {
  env <- new.env()
  env$z <- cplx(n)
  env$plan <- planFFT(n)
  ref <- qorva::fft_c2c(env$z)
  same(stats::fft(env$z), ref, "stats::fft")
  same(fftw::FFT(env$z), ref, "fftw::FFT")
  measure("c2c", shape_label(n), n, paste0("c2c/ducc0/", shape_label(n), "/t1"), list(
    qorva = quote(qorva::fft_c2c(z)),
    stats_fft = quote(stats::fft(z)),
    fftw_FFT = quote(fftw::FFT(z)),
    fftw_planned = quote(fftw::FFT(z, plan = plan))), env, fresh = n, direct = 0)
}
c2c_nd <- if (smoke) list(c(16, 16), c(8, 8, 8)) else list(c(1024, 1024), c(128, 128, 128))
for (d in c2c_nd) {
  env <- new.env()
  env$z <- array(cplx(prod(d)), d)
  same(stats::fft(env$z), qorva::fft_c2c(env$z), "stats::fft")
  measure("c2c", shape_label(d), prod(d), paste0("c2c/ducc0/", shape_label(d), "/t1"), list(
    qorva = quote(qorva::fft_c2c(z)),
    stats_fft = quote(stats::fft(z))), env, fresh = prod(d), direct = 0)
}

# ---- real input: half spectrum, and the full spectrum against it ----
real_cases <- if (smoke) list(64, c(16, 16)) else list(2^20, c(1024, 1024))
for (d in real_cases) {
  env <- new.env()
  n <- prod(d)
  env$x <- if (length(d) > 1L) array(runif(n, -1, 1), d) else runif(n, -1, 1)
  label <- shape_label(d)
  full <- qorva::fft_full(env$x)
  half <- qorva::fft_r2c(env$x)
  same(stats::fft(env$x), full, "stats::fft")
  if (length(d) == 1L) {
    same(full[seq_along(half)], half, "fft_r2c")
    same(fftw::FFT(env$x), full, "fftw::FFT")
  } else {
    same(full[, seq_len(ncol(half))], half, "fft_r2c")
  }
  exprs <- list(qorva = quote(qorva::fft_r2c(x)), stats_fft = quote(stats::fft(x)))
  if (length(d) == 1L) {
    env$plan <- planFFT(n)
    exprs$fftw_FFT <- quote(fftw::FFT(x))
    exprs$fftw_planned <- quote(fftw::FFT(x, plan = plan))
  }
  measure("r2c", label, n, paste0("r2c/ducc0/", label, "/t1"), exprs, env,
          fresh = length(half), direct = 1)
  measure("full", label, n, paste0("c2c_real/ducc0/", label, "/t1"), list(
    qorva = quote(qorva::fft_full(x)),
    qorva_r2c = quote(qorva::fft_r2c(x))), env, fresh = n, direct = 3)
}

# ---- DCT-II (fftw's type 2 is FFTW's REDFT10, the same unnormalised DCT-II) ----
for (n in if (smoke) 64 else 65536) {
  env <- new.env()
  env$x <- runif(n, -1, 1)
  env$plan <- planDCT(n, type = 2)
  ref <- qorva::dct(env$x, type = 2L)
  same(fftw::DCT(env$x, type = 2), ref, "fftw::DCT")
  measure("dct2", shape_label(n), n, paste0("dct2/ducc0/", shape_label(n), "/t1"), list(
    qorva = quote(qorva::dct(x, type = 2L)),
    fftw_DCT = quote(fftw::DCT(x, type = 2)),
    fftw_planned = quote(fftw::DCT(x, plan = plan))), env, fresh = n, fresh_real = TRUE,
          direct = 4)
}

# ---- the R-call floor ----
env <- new.env()
env$z <- cplx(8)
env$floor_sym <- floor_sym
measure("floor", "8", 8, "c2c/ducc0/8/t1", list(
  qorva = quote(qorva::fft_c2c(z)),
  call_floor = quote(.Call(floor_sym, z)),
  stats_fft = quote(stats::fft(z))), env, direct = 0)

res <- do.call(rbind, rows)
write.csv(res, out_csv, row.names = FALSE)
cat(sprintf("wrote %d rows to %s\n", nrow(res), out_csv))
