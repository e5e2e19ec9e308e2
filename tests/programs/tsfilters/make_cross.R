# R's cross-correlations of X and Y in ts_stats.csv (make_ts_stats.py), lags -10..10, for
# cross_ccf.qpf. Run with Rscript in this folder; writes cross_r.csv.
d <- read.csv("ts_stats.csv")
r <- ccf(d$X, d$Y, lag.max = 10, plot = FALSE)
write.csv(data.frame(CCF = sprintf("%.17g", as.vector(r$acf))), "cross_r.csv", row.names = FALSE, quote = FALSE)
