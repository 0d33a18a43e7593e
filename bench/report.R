# Turns the benchmark results in <dir> (native.json and native_stdpool.json
# from Google Benchmark, r.csv and r_small.csv from bench/r/bench_r.R) into
# <dir>/results.md, a markdown report with the ratios and the targets, and
# <dir>/plot.png: time against size on log-log axes with one line per peer,
# and below it the time of each small call beside stats::fft.
#
#   Rscript bench/report.R <dir>

`%||%` <- function(a, b) if (is.null(a)) b else a

args <- commandArgs(trailingOnly = TRUE)
dir <- if (length(args)) args[[1L]] else "bench/out"

# ---- inputs ----
read_gbench <- function(path) {
  j <- jsonlite::fromJSON(path, simplifyVector = FALSE)
  b <- j$benchmarks
  pick <- vapply(b, function(e) {
    (identical(e$run_type, "aggregate") && identical(e$aggregate_name, "median")) ||
      identical(e$run_type, "iteration")
  }, logical(1))
  b <- b[pick]
  # With repetitions only the medians are kept; a single run has none.
  has_median <- any(vapply(b, function(e) identical(e$run_type, "aggregate"), logical(1)))
  if (has_median)
    b <- b[vapply(b, function(e) identical(e$run_type, "aggregate"), logical(1))]
  unit <- c(ns = 1e-9, us = 1e-6, ms = 1e-3, s = 1)
  name <- vapply(b, function(e) {
    sub("/real_time$", "", gsub("/min_warmup_time:[^/]*", "", e$run_name))
  }, character(1))
  secs <- vapply(b, function(e) e$real_time * unit[[e$time_unit]], numeric(1))
  list(times = stats::setNames(secs, name), context = j$context,
       repetitions = if (length(b)) b[[1L]]$repetitions else NA)
}
native <- read_gbench(file.path(dir, "native.json"))
# Scaling rounds: the median of each benchmark over the rounds.
rounds <- lapply(Sys.glob(file.path(dir, c("native_scale_*.json", "native_stdpool_*.json"))),
                 read_gbench)
round_times <- unlist(lapply(rounds, `[[`, "times"))
scale_times <- vapply(split(round_times, names(round_times)), stats::median, numeric(1))
n_rounds <- length(Sys.glob(file.path(dir, "native_scale_*.json")))
nt <- c(native$times, scale_times)
r <- utils::read.csv(file.path(dir, "r.csv"), stringsAsFactors = FALSE)

rt <- function(group, case, peer) {
  v <- r$median_s[r$group == group & r$case == case & r$peer == peer]
  if (length(v)) v[[1L]] else NA_real_
}
ntime <- function(name) if (name %in% names(nt)) nt[[name]] else NA_real_

fmt_t <- function(s) {
  ifelse(is.na(s), "n/a",
         ifelse(s < 1e-3, sprintf("%.2f µs", s * 1e6),
                ifelse(s < 1, sprintf("%.2f ms", s * 1e3), sprintf("%.2f s", s))))
}
fmt_r <- function(x) ifelse(is.na(x), "n/a", sprintf("%.2f", x))
md_table <- function(header, rows) {
  c(paste0("| ", paste(header, collapse = " | "), " |"),
    paste0("|", paste(rep("---", length(header)), collapse = "|"), "|"),
    vapply(rows, function(x) paste0("| ", paste(x, collapse = " | "), " |"), character(1)))
}
verdict <- function(ok) ifelse(is.na(ok), "n/a", ifelse(ok, "met", "**missed**"))

targets <- list()
add_target <- function(what, measured, ok, judged = TRUE) {
  targets[[length(targets) + 1L]] <<- c(what, measured, if (judged) verdict(ok) else "not judged")
}

floor_s <- rt("floor", "8", "call_floor")

# ---- R level ----
cases <- unique(r[r$group %in% c("c2c", "r2c", "dct2"), c("group", "case", "size", "native")])
r_rows <- list()
for (i in seq_len(nrow(cases))) {
  g <- cases$group[i]; cs <- cases$case[i]; sz <- cases$size[i]
  q <- rt(g, cs, "qorva")
  stats_r <- rt(g, cs, "stats_fft") / q
  fftw_r <- rt(g, cs, if (g == "dct2") "fftw_DCT" else "fftw_FFT") / q
  plan_r <- rt(g, cs, "fftw_planned") / q
  d <- ntime(cases$native[i])
  dr <- rt(g, cs, "ducc0_R")
  fresh <- rt(g, cs, "fresh_result")
  multi <- grepl("x", cs)
  r_rows[[length(r_rows) + 1L]] <- c(paste(g, cs), fmt_t(q), fmt_r(stats_r), fmt_r(fftw_r),
                                     fmt_r(plan_r), fmt_t(dr), fmt_r(q / dr), fmt_t(d),
                                     fmt_r(q / d), fmt_t(fresh))
  # Targets on this case: qorva against the same ducc0 call, both through
  # .Call in the same session (the native ratio beside it).
  if (multi || sz >= 4096) {
    add_target(sprintf("qorva (R) / direct ducc0 <= 1.05: %s %s", g, cs),
               sprintf("%s (native ducc0: %s)", fmt_r(q / dr), fmt_r(q / d)), q / dr <= 1.05)
  } else {
    add_target(sprintf("qorva (R) - direct ducc0 <= floor + 2 µs: %s %s", g, cs),
               sprintf("%s vs %s (against ducc0 through .Call: %s)", fmt_t(q - d),
                       fmt_t(floor_s + 2e-6), fmt_t(q - dr)),
               q - d <= floor_s + 2e-6)
  }
  if (g %in% c("c2c", "r2c") && (multi || sz >= 256))
    add_target(sprintf("stats::fft / qorva > 1: %s %s", g, cs), fmt_r(stats_r), stats_r > 1)
  if (g == "c2c" && !multi && sz == 64)
    add_target("qorva / stats::fft <= 1.5: c2c 64", fmt_r(1 / stats_r), 1 / stats_r <= 1.5)
  if (!is.na(fftw_r))
    add_target(sprintf("fftw's unplanned call / qorva > 1: %s %s", g, cs), fmt_r(fftw_r),
               fftw_r > 1)
}

# ---- small calls ----
# Each qorva call against the same call with x alone (its extra cost) and
# against its stats call of the same size (its peer). Only the calls of a
# plain vector alone have a goal; the other shapes are reported as
# measured. A short run (the smoke run) is reported but not judged.
small_path <- file.path(dir, "r_small.csv")
small <- if (file.exists(small_path)) utils::read.csv(small_path, stringsAsFactors = FALSE)
small_rows <- list()
small_note <- character()
if (!is.null(small)) {
  st <- function(call) { v <- small$seconds[small$call == call]; if (length(v)) v[[1L]] else NA_real_ }
  judged <- min(small$rounds) >= 7L && min(small$calls) >= 20000L
  judge <- function(ok) if (judged) verdict(ok) else "not judged"
  peer <- st("stats::fft(z)")
  small$ref_s <- vapply(small$reference, function(rf) if (nzchar(rf)) st(rf) else NA_real_, 0)
  small$extra <- small$seconds - small$ref_s
  small$ratio <- small$seconds / vapply(small$peer, function(p) if (nzchar(p)) st(p) else NA_real_, 0)
  qv <- small$role != "peer"
  sh <- small$role == "shape"
  alone <- small$role == "reference" & small$peer == "stats::fft(z)"
  for (i in seq_len(nrow(small))) {
    extra <- if (sh[i]) sprintf("%+.2f µs", 1e6 * small$extra[i]) else if (qv[i]) "x alone" else ""
    small_rows[[length(small_rows) + 1L]] <- c(
      paste0("`", small$call[i], "`"), sprintf("%.2f", 1e6 * small$seconds[i]), extra,
      if (qv[i]) paste0("`", small$peer[i], "`") else "", if (qv[i]) fmt_r(small$ratio[i]) else "",
      if (alone[i]) judge(small$ratio[i] <= 2) else "")
  }
  k <- which.max(small$ratio[alone])
  add_target("small calls, n = 64: qorva / stats::fft(z) <= 2 for a plain vector alone",
             sprintf("%d of %d met; furthest: `%s`, %.2f", sum(small$ratio[alone] <= 2),
                     sum(alone), small$call[alone][k], small$ratio[alone][k]),
             all(small$ratio[alone] <= 2), judged)
  c2c_ratio <- small$ratio[small$call == "fft_c2c(z)"]
  add_target("small calls, n = 64: fft_c2c(z) / stats::fft(z) <= 1.5",
             fmt_r(c2c_ratio), c2c_ratio <= 1.5, judged)
  small_note <- sprintf(
    "%d rounds of %d calls of each row, in one R session pinned to %s, every round in a fresh random order; each figure is the fastest round divided by the number of calls (the loop's own cost, a few nanoseconds, included). z is a complex vector of 64, x a real one, m an 8 x 8 complex matrix and h = fft_r2c(x). *extra* is the difference to the same function called with x alone (for `fft_full` and real input to `fft_c2c`, `fft_c2c(z)`; for `fft_c2r`, `fft_r2c(x)`; for `dst`, `dct(x)`). *qorva / stats* is the row's time over the time of its stats call: above 1, qorva takes longer.%s",
    small$rounds[1L], small$calls[1L],
    if (is.na(small$core[1L])) "no core (taskset was not available)" else sprintf("core %d", small$core[1L]),
    if (judged) "" else " This was a short run: nothing is judged.")
}

# ---- full spectrum against half spectrum ----
full_rows <- list()
for (cs in unique(r$case[r$group == "full"])) {
  ratio <- rt("full", cs, "qorva") / rt("full", cs, "qorva_r2c")
  nat <- ntime(sprintf("c2c_real/qorva/%s/t1", cs)) / ntime(sprintf("r2c/qorva/%s/t1", cs))
  full_rows[[length(full_rows) + 1L]] <- c(cs, fmt_t(rt("full", cs, "qorva")),
                                           fmt_t(rt("full", cs, "qorva_r2c")), fmt_r(ratio),
                                           fmt_r(nat))
  add_target(sprintf("fft_full / fft_r2c <= 1.3: %s", cs), fmt_r(ratio), ratio <= 1.3)
}

# ---- R-call floor ----
q8 <- rt("floor", "8", "qorva")
d8 <- ntime("c2c/ducc0/8/t1")
floor_rows <- list(c("qorva::fft_c2c(z), n = 8", fmt_t(q8)),
                   c(".Call of a routine that only allocates the result", fmt_t(floor_s)),
                   c("stats::fft(z), n = 8", fmt_t(rt("floor", "8", "stats_fft"))),
                   c("direct ducc0 c2c through .Call, n = 8", fmt_t(rt("floor", "8", "ducc0_R"))),
                   c("direct ducc0 c2c, n = 8 (native)", fmt_t(d8)),
                   c("qorva's own cost: qorva − floor − ducc0", fmt_t(q8 - floor_s - d8)))
add_target("n = 8: qorva (R) - direct ducc0 <= floor + 2 µs",
           sprintf("%s vs %s", fmt_t(q8 - d8), fmt_t(floor_s + 2e-6)),
           q8 - d8 <= floor_s + 2e-6)

# ---- native ----
parse_names <- function(nms) {
  p <- strsplit(nms, "/", fixed = TRUE)
  data.frame(what = vapply(p, `[`, "", 1L), peer = vapply(p, `[`, "", 2L),
             shape = vapply(p, `[`, "", 3L),
             threads = as.integer(sub("^t", "", vapply(p, `[`, "", 4L))),
             time = unname(nt[nms]), stringsAsFactors = FALSE)
}
nd <- parse_names(names(nt))
native_rows <- list()
one <- nd[!nd$what %in% c("scale_c2c", "region"), ]
kinds <- c("c2c", "r2c", "c2r", "c2c_real", "dct2", "dst2")
elems <- vapply(strsplit(one$shape, "x", fixed = TRUE), function(v) prod(as.numeric(v)), 0)
one <- one[order(match(one$what, kinds), elems), ]
for (key in unique(paste(one$what, one$shape))) {
  sel <- one[paste(one$what, one$shape) == key, ]
  get <- function(p) { v <- sel$time[sel$peer == p]; if (length(v)) v[[1L]] else NA_real_ }
  q <- get("qorva"); d <- get("ducc0"); f <- get("fftw3")
  native_rows[[length(native_rows) + 1L]] <- c(sel$what[1L], sel$shape[1L], fmt_t(q), fmt_t(d),
                                               fmt_t(q - d), fmt_r(q / d), fmt_r(f / q))
}

scale_rows <- list()
sc <- nd[nd$what == "scale_c2c", ]
hw <- max(sc$threads)
for (shape in unique(sc$shape)) {
  s <- sc[sc$shape == shape, ]
  get <- function(p, t) { v <- s$time[s$peer == p & s$threads == t]; if (length(v)) v[[1L]] else NA_real_ }
  q1 <- get("qorva", 1L)
  for (t in sort(unique(s$threads))) {
    q <- get("qorva", t); o <- get("ducc0_ourpool", t); sp <- get("ducc0_stdpool", t)
    scale_rows[[length(scale_rows) + 1L]] <- c(shape, t, fmt_t(q), fmt_t(o), fmt_t(sp),
                                               fmt_r(q / sp), fmt_r(q1 / q),
                                               fmt_r(get("ducc0_stdpool", 1L) / sp))
    if (t == 2L || (t == hw && t > 1L))
      add_target(sprintf("qorva / ducc0's own pool <= 1.10: c2c %s, %d threads", shape, t),
                 fmt_r(q / sp), q / sp <= 1.10)
  }
}

region_rows <- list()
rg <- nd[nd$what == "region", ]
for (t in sort(unique(rg$threads))) {
  get <- function(p) { v <- rg$time[rg$peer == p & rg$threads == t]; if (length(v)) v[[1L]] else NA_real_ }
  region_rows[[length(region_rows) + 1L]] <- c(t, fmt_t(get("qorva_pool")), fmt_t(get("ducc0_stdpool")))
}

# ---- the report ----
ctx <- native$context
machine <- c(
  sprintf("- Machine: %s logical CPUs at %s MHz (Google Benchmark's reading), load average at the start of the native run %s.",
          ctx$num_cpus, ctx$mhz_per_cpu,
          paste(sprintf("%.2f", unlist(ctx$load_avg)), collapse = " ")),
  sprintf("- CPU: %s.", tryCatch({
    l <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1L]
    trimws(sub("^[^:]*:", "", l))
  }, error = function(e) "unknown")),
  sprintf("- Native: %s, -O2 and -O3 on the code instantiating or calling ducc0's transforms, -ffp-contract=off, no -march; %s; Google Benchmark, %s repetitions, medians reported.",
          ctx$compiler %||% "compiler unknown", ctx$fftw_version %||% "FFTW 3",
          native$repetitions %||% 1),
  sprintf("- R: %s; bench %s; fftw (R package) %s; qorva %s; bench::mark medians after one warm-up call, 1 worker.",
          R.version.string, utils::packageVersion("bench"), utils::packageVersion("fftw"),
          tryCatch(format(utils::packageVersion("qorva")), error = function(e) "?")),
  sprintf("- Run: %s.", format(Sys.time(), "%Y-%m-%d %H:%M %Z")))

lines <- c(
  "# qorva benchmarks", "",
  "Made by `bash bench/run.sh`. Every ratio is one of times, and its column or target names it as *A / B*: above 1, A takes longer than B. So *peer / qorva* above 1 means that qorva is faster, and *qorva / peer* above 1 that qorva is slower.", "",
  machine, "",
  "## Targets", "",
  md_table(c("target", "measured", "verdict"), targets), "",
  "## R level, 1 worker", "",
  "*stats::fft / qorva* and the fftw columns: the peer's median over qorva's, above 1 when qorva is faster; *qorva / ducc0* columns: qorva's median over ducc0's, above 1 when qorva is slower. *ducc0 via .Call* is the same ducc0 call on the same R vectors through a bench-only `.Call` routine that allocates the result and calls ducc0 directly (no checks, lock or pool), timed in the same R session; *ducc0 native* is that call in the native benchmark, which reuses its output buffer. *fresh result* is a `.Call` that only allocates a result of the output's size and writes it once: the least that returning a new R vector costs (for megabytes, mostly page faults and garbage collection, which the native benchmark never pays). fftw's `FFT()` transforms vectors only, so it has no multi-dimensional entry; for real input it returns the full spectrum.", "",
  md_table(c("case", "qorva", "stats::fft / qorva", "fftw FFT() / qorva",
             "fftw FFT(plan) / qorva", "ducc0 via .Call",
             "qorva / ducc0 via .Call", "ducc0 native", "qorva / ducc0 native", "fresh result"),
           r_rows), "",
  if (length(small_rows)) c(
    "## Small calls, n = 64, 1 worker", "",
    small_note, "",
    md_table(c("call", "µs per call", "extra over x alone", "stats call", "qorva / stats",
               "x alone: qorva / stats::fft(z) <= 2"), small_rows), ""),
  "## Full spectrum of real input against the half spectrum", "",
  "Time ratios: above 1, the full spectrum takes longer than the half spectrum.", "",
  md_table(c("size", "fft_full", "fft_r2c", "fft_full / fft_r2c (R)", "c2c_real / r2c (native)"),
           full_rows), "",
  "## R-call floor", "",
  md_table(c("call", "median"), floor_rows), "",
  "## Native level, 1 thread", "",
  "*qorva − ducc0* is the cost of the engine's validation, lock and pool around the same ducc0 call; for c2c_real the ducc0 column is ducc0's r2c followed by its hermiteHelper over the whole array, while qorva uses hermiteHelper only for the self-mirrored planes and copies the rest in memory order, hence a ratio below 1. FFTW3 runs plans made with FFTW_MEASURE outside the timing; its c2r input is restored outside the timing before each run, and for c2c_real it computes only the half spectrum (FFTW has no full-spectrum transform). *qorva / ducc0* is above 1 when qorva is slower, *fftw3 / qorva* above 1 when qorva is faster.", "",
  md_table(c("transform", "shape", "qorva", "ducc0", "qorva − ducc0", "qorva / ducc0",
             "fftw3 / qorva"), native_rows), "",
  "## Scaling of qrv_c2c", "",
  sprintf("*ducc0, our pool*: the direct ducc0 call between `qrv_pool_enter` and `qrv_pool_leave`; *ducc0, own pool*: the same call in a program built with ducc0's standard thread pool. The two programs ran in %d alternating rounds; each figure is the median over the rounds. *qorva / own pool* is above 1 when qorva is slower; a speed-up is the time on 1 thread over the time on this many, above 1 when the threads help.", n_rounds), "",
  md_table(c("shape", "threads", "qorva", "ducc0, our pool", "ducc0, own pool",
             "qorva / own pool", "qorva speed-up", "own pool speed-up"), scale_rows), "",
  "One empty parallel region (`execParallel` with nothing to do): the pools' own cost of handing out work and waiting for it.", "",
  md_table(c("threads", "our pool", "ducc0's own pool"), region_rows), "",
  "![time against size](plot.png)")
writeLines(lines, file.path(dir, "results.md"))

# ---- the plot: 1-D complex transforms, one line per peer ----
c1 <- r[r$group == "c2c" & !grepl("x", r$case), ]
c1 <- c1[order(c1$size), ]
ducc <- unique(c1[, c("size", "native")])
ducc$median_s <- vapply(ducc$native, ntime, numeric(1))
ducc$peer <- "ducc0_direct"
series <- c("qorva", "stats_fft", "fftw_FFT", "fftw_planned", "ducc0_direct")
labels <- c("qorva::fft_c2c", "stats::fft", "fftw::FFT (no plan)", "fftw::FFT (planned)",
            "ducc0 direct (native)")
cols <- c("#1b5e20", "#b71c1c", "#0d47a1", "#6a1b9a", "#555555")
allc <- rbind(c1[, c("size", "peer", "median_s")], ducc[, c("size", "peer", "median_s")])
allc <- allc[is.finite(allc$median_s) & allc$median_s > 0, ]
grDevices::png(file.path(dir, "plot.png"), width = 900,
               height = if (length(small_rows)) 1500 else 620, res = 110)
if (length(small_rows)) graphics::layout(matrix(1:2), heights = c(620, 880))
graphics::par(mar = c(4.5, 4.8, 3, 1))
graphics::plot(range(allc$size), range(allc$median_s) * c(0.7, 1.4), log = "xy", type = "n",
               xlab = "transform length n (complex, 1-D)", ylab = "median time per call (s)",
               main = "Complex 1-D FFT, 1 worker", las = 1)
graphics::grid(equilogs = FALSE, col = "grey85")
# Lengths with small factors make the lines; the prime 1009 stands apart
# as a triangle, since its cost does not follow the n log n of the others.
prime <- 1009
for (k in seq_along(series)) {
  s <- allc[allc$peer == series[k], ]
  s <- s[order(s$size), ]
  smooth <- s[s$size != prime, ]
  if (nrow(smooth)) graphics::lines(smooth$size, smooth$median_s, type = "b", pch = 19,
                                    col = cols[k], lwd = 2,
                                    lty = if (series[k] == "ducc0_direct") 2 else 1)
  p <- s[s$size == prime, ]
  if (nrow(p)) graphics::points(p$size, p$median_s, pch = 17, col = cols[k], cex = 1.3)
}
graphics::legend("topleft", legend = c(labels, "prime length 1009"),
                 col = c(cols, "black"), lwd = c(rep(2, 5), NA), pch = c(rep(19, 5), 17),
                 lty = c(1, 1, 1, 1, 2, NA), bg = "white", cex = 0.9)

# ---- the plot, second panel: time per small call ----
if (length(small_rows)) {
  ord <- rev(seq_len(nrow(small)))  # the first row at the top
  us <- 1e6 * small$seconds[ord]
  role_col <- c(peer = "#b71c1c", reference = "#0d47a1", shape = "#1b5e20")
  graphics::par(mar = c(4.5, 17, 3, 1))
  graphics::plot(us, seq_along(us), xlim = c(0, max(us, 2e6 * peer) * 1.05), yaxt = "n",
                 pch = 19, col = role_col[small$role[ord]], xlab = "µs per call",
                 ylab = "", main = "Small calls, n = 64, 1 worker")
  graphics::abline(h = seq_along(us), col = "grey90")
  graphics::abline(v = 1e6 * peer, col = "#b71c1c", lty = 1)
  graphics::abline(v = 2e6 * peer, col = "#b71c1c", lty = 2)
  graphics::points(us, seq_along(us), pch = 19, col = role_col[small$role[ord]])
  graphics::axis(2, at = seq_along(us), labels = small$call[ord], las = 1, cex.axis = 0.75,
                 family = "mono")
  graphics::legend("topright", bg = "white", cex = 0.8,
                   legend = c("stats", "qorva, x alone", "qorva, with arguments",
                              "stats::fft(z)", "2 x that"),
                   col = c(role_col, rep("#b71c1c", 2)), pch = c(19, 19, 19, NA, NA),
                   lty = c(NA, NA, NA, 1, 2))
}
invisible(grDevices::dev.off())

cat(lines, sep = "\n")
cat(sprintf("\nwrote %s and %s\n", file.path(dir, "results.md"), file.path(dir, "plot.png")))
