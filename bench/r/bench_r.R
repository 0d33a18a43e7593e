# R-level benchmarks: qorva's R functions against stats::fft and the fftw
# package on the same inputs, one worker, and the R-call floor.
#
#   Rscript bench/r/bench_r.R <out.csv> <floor.so> <direct.so> [--smoke]
#   Rscript bench/r/bench_r.R <out.csv> --small-calls-only [--smoke]
#
# Every figure of the size sections is the median of bench::mark's timed
# iterations over three rounds in alternating order, taken after one untimed
# warm-up call of each expression. Results of the peers are compared with
# qorva's once, before timing, so a wrong result stops the run.
#
# The small-calls section (n = 64, 1 worker) runs first and writes its own
# file beside <out.csv>, <out>_small.csv; with --small-calls-only it is the
# only section, and neither shared object is needed. It pins the process to
# one core while it runs: the core the process is already bound to, else
# QRV_BENCH_CORE, else the last core it may use.

args <- commandArgs(trailingOnly = TRUE)
flags <- args[startsWith(args, "--")]
args <- args[!startsWith(args, "--")]
smoke <- "--smoke" %in% flags
small_only <- "--small-calls-only" %in% flags
if (length(args) < (if (small_only) 1L else 3L) ||
    !all(flags %in% c("--smoke", "--small-calls-only")))
  stop("usage: bench_r.R <out.csv> <floor.so> <direct.so> [--smoke]\n",
       "       bench_r.R <out.csv> --small-calls-only [--smoke]")
out_csv <- args[[1L]]
small_csv <- sub("(\\.csv)?$", "_small.csv", out_csv)

suppressPackageStartupMessages({
  library(qorva)
  library(bench)
})

set.seed(1)
cplx <- function(n) complex(real = runif(n, -1, 1), imaginary = runif(n, -1, 1))

# Stops when two results differ by more than rounding at this size.
same <- function(a, b, what) {
  a <- as.vector(a)
  b <- as.vector(b)
  tol <- 1e-12 * max(1, max(Mod(b))) * log2(length(b) + 1)
  if (length(a) != length(b) || max(Mod(a - b)) > tol)
    stop(sprintf("%s: results differ from qorva's", what), call. = FALSE)
}

# ---- small calls: the per-call cost of every ordinary call shape ----
# One row per call: its role ("peer" for stats, "reference" for a call with
# x alone, "shape" for a call with arguments), the reference it is set
# against, an expression giving the same numbers (checked once before
# timing; empty where no independent expression is at hand), and the stats
# call of the same size that the report divides its time by.
small_calls <- matrix(ncol = 5L, byrow = TRUE, dimnames = list(NULL, c("call", "role", "reference", "check", "peer")), c(
  "stats::fft(z)",                        "peer",      "",            "", "",
  "stats::fft(z, inverse = TRUE)",        "peer",      "",            "", "",
  "stats::mvfft(m)",                      "peer",      "",            "", "",
  "stats::fft(m)",                        "peer",      "",            "", "",
  "fft_c2c(z)",                           "reference", "",            "stats::fft(z)", "stats::fft(z)",
  "fft_r2c(x)",                           "reference", "",            "stats::fft(x)[1:33]", "stats::fft(z)",
  "dct(x)",                               "reference", "",            "", "stats::fft(z)",
  "fft_c2c(m)",                           "reference", "",            "stats::fft(m)", "stats::fft(m)",
  "fft_c2c(z, inverse = TRUE)",           "shape",     "fft_c2c(z)",  "stats::fft(z, inverse = TRUE)", "stats::fft(z)",
  "fft_c2c(z, inverse = TRUE, norm = \"n\")", "shape", "fft_c2c(z)", "stats::fft(z, inverse = TRUE) / 64", "stats::fft(z)",
  "fft_c2c(z, axes = 1)",                 "shape",     "fft_c2c(z)",  "stats::fft(z)", "stats::fft(z)",
  "fft_c2c(z, n = 64)",                   "shape",     "fft_c2c(z)",  "stats::fft(z)", "stats::fft(z)",
  "fft_c2c(z, n = 128)",                  "shape",     "fft_c2c(z)",  "stats::fft(c(z, complex(64)))", "stats::fft(z)",
  "fft_c2c(z, n = 32)",                   "shape",     "fft_c2c(z)",  "stats::fft(z[1:32])", "stats::fft(z)",
  "fft_c2c(z, norm = \"none\")",          "shape",     "fft_c2c(z)",  "stats::fft(z)", "stats::fft(z)",
  "fft_c2c(z, norm = \"ortho\")",         "shape",     "fft_c2c(z)",  "stats::fft(z) / 8", "stats::fft(z)",
  "fft_c2c(z, norm = \"n\")",             "shape",     "fft_c2c(z)",  "stats::fft(z) / 64", "stats::fft(z)",
  "fft_c2c(z, workers = 1)",              "shape",     "fft_c2c(z)",  "stats::fft(z)", "stats::fft(z)",
  "fft_c2c(x)",                           "shape",     "fft_c2c(z)",  "stats::fft(x)", "stats::fft(z)",
  "fft_full(x)",                          "shape",     "fft_c2c(z)",  "stats::fft(x)", "stats::fft(z)",
  "fft_c2c(m, axes = 1)",                 "shape",     "fft_c2c(m)",  "stats::mvfft(m)", "stats::mvfft(m)",
  "fft_c2c(m, axes = c(1, 2))",           "shape",     "fft_c2c(m)",  "stats::fft(m)", "stats::fft(m)",
  "fft_r2c(x, axes = 1)",                 "shape",     "fft_r2c(x)",  "stats::fft(x)[1:33]", "stats::fft(z)",
  "fft_r2c(x, n = 128)",                  "shape",     "fft_r2c(x)",  "stats::fft(c(x, numeric(64)))[1:65]", "stats::fft(z)",
  "fft_r2c(x, n = 32)",                   "shape",     "fft_r2c(x)",  "stats::fft(x[1:32])[1:17]", "stats::fft(z)",
  "fft_r2c(x, norm = \"ortho\")",         "shape",     "fft_r2c(x)",  "stats::fft(x)[1:33] / 8", "stats::fft(z)",
  "fft_c2r(h, 64)",                       "shape",     "fft_r2c(x)",  "64 * x", "stats::fft(z)",
  "fft_c2r(h, 64, norm = \"n\")",         "shape",     "fft_r2c(x)",  "x", "stats::fft(z)",
  "dct(x, type = 2L)",                    "shape",     "dct(x)",      "dct(x)", "stats::fft(z)",
  "dct(x, type = 1L)",                    "shape",     "dct(x)",      "", "stats::fft(z)",
  "dct(x, norm = \"ortho\")",             "shape",     "dct(x)",      "", "stats::fft(z)",
  "dct(x, ortho = TRUE)",                 "shape",     "dct(x)",      "", "stats::fft(z)",
  "dct(x, norm = \"ortho\", ortho = TRUE)", "shape",   "dct(x)",      "", "stats::fft(z)",
  "dst(x)",                               "shape",     "dct(x)",      "", "stats::fft(z)",
  "dst(x, type = 1L)",                    "shape",     "dct(x)",      "", "stats::fft(z)",
  "dst(x, norm = \"ortho\", ortho = TRUE)", "shape",   "dct(x)",      "", "stats::fft(z)"))

# The cores this process may run on, from taskset, or NULL without it.
affinity <- function() {
  out <- suppressWarnings(tryCatch(
    system2("taskset", c("-p", "-c", Sys.getpid()), stdout = TRUE, stderr = FALSE),
    error = function(e) character()))
  if (!length(out) || !is.null(attr(out, "status"))) return(NULL)
  trimws(sub(".*:", "", out[[1L]]))
}
cores_of <- function(list) {
  unlist(lapply(strsplit(list, ",", fixed = TRUE)[[1L]], function(r) {
    b <- as.integer(strsplit(r, "-", fixed = TRUE)[[1L]])
    if (length(b) == 2L) seq(b[[1L]], b[[2L]]) else b
  }))
}
set_affinity <- function(list) {
  # -a: every thread of the process, qorva's pool included.
  status <- suppressWarnings(system2("taskset", c("-a", "-p", "-c", list, Sys.getpid()),
                                     stdout = FALSE, stderr = FALSE))
  identical(as.integer(status), 0L)
}

small_calls_section <- function() {
  rounds <- if (smoke) 2L else 7L
  calls <- if (smoke) 200L else 20000L
  env <- new.env()
  env$z <- cplx(64)
  env$x <- runif(64, -1, 1)
  env$m <- matrix(cplx(64), 8, 8)
  env$h <- qorva::fft_r2c(env$x)
  # qorva's functions are found in the loops' own environment, as stats::fft
  # is through `::`, so that no row pays for a search of the attached packages.
  list2env(list(fft_c2c = qorva::fft_c2c, fft_r2c = qorva::fft_r2c, fft_c2r = qorva::fft_c2r,
                fft_full = qorva::fft_full, dct = qorva::dct, dst = qorva::dst), env)

  before <- affinity()
  core <- NA_integer_
  if (!is.null(before)) {
    allowed <- cores_of(before)
    want <- suppressWarnings(as.integer(Sys.getenv("QRV_BENCH_CORE", "")))
    core <- if (length(allowed) == 1L) allowed else if (!is.na(want)) want else max(allowed)
    if (!set_affinity(core)) core <- NA_integer_
  }
  if (is.na(core)) cat("small calls: taskset could not pin the process; timing it unpinned\n")
  on.exit(if (!is.na(core) && !is.null(before)) set_affinity(before))

  # One compiled loop of `calls` calls per row; the loop's own cost per call
  # (a few nanoseconds) is in every figure alike.
  loops <- lapply(small_calls[, "call"], function(text) {
    f <- eval(bquote(function() for (i in seq_len(.(calls))) .(str2lang(text))))
    environment(f) <- env
    compiler::cmpfun(f)
  })
  for (i in seq_len(nrow(small_calls))) {
    got <- eval(str2lang(small_calls[i, "call"]), env)  # also the warm-up
    if (nzchar(small_calls[i, "check"]))
      same(got, eval(str2lang(small_calls[i, "check"]), env), small_calls[i, "call"])
  }
  # Rounds of every row in a fresh random order, so that a passing
  # disturbance of the machine hits all rows alike; the figure is the
  # fastest round, the one least disturbed. Each loop starts after a full
  # collection, so that no row inherits another's garbage.
  best <- rep(Inf, nrow(small_calls))
  for (r in seq_len(rounds)) {
    for (i in sample(nrow(small_calls))) {
      gc(verbose = FALSE)
      t0 <- bench::hires_time()
      loops[[i]]()
      best[i] <- min(best[i], as.numeric(bench::hires_time() - t0))
    }
  }
  res <- data.frame(small_calls[, c("call", "role", "reference", "peer")], seconds = best / calls,
                    rounds = rounds, calls = calls, core = core, stringsAsFactors = FALSE)
  write.csv(res, small_csv, row.names = FALSE)
  for (i in seq_len(nrow(res)))
    cat(sprintf("small      %-40s %6.2f us\n", res$call[i], 1e6 * res$seconds[i]))
  cat(sprintf("wrote %d rows to %s (%s)\n", nrow(res), small_csv,
              if (is.na(core)) "not pinned" else sprintf("pinned to core %d", core)))
}
small_calls_section()
if (small_only) quit(save = "no")

suppressPackageStartupMessages(library(fftw))
floor_so <- args[[2L]]
direct_so <- args[[3L]]

floor_dll <- dyn.load(floor_so)
floor_sym <- getNativeSymbolInfo("qrv_bench_floor", floor_dll)
fresh_sym <- getNativeSymbolInfo("qrv_bench_fresh", floor_dll)
direct_sym <- getNativeSymbolInfo("qrv_bench_direct", dyn.load(direct_so))

min_time <- if (smoke) 0.01 else 0.6
rounds <- if (smoke) 1L else 3L
min_iter <- if (smoke) 2L else 3L
max_iter <- if (smoke) 20L else 100000L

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
