# R's HoltWinters with the initial states of make_esmooth.py, on M from entry 2 (the
# recursion then starts at entry 14, as ESMOOTH's over 13..120 does): SSEs and 12
# forecasts for the additive and multiplicative forms. Writes esmooth_r.csv.
d <- read.csv("ts_stats.csv")
st <- read.csv("esmooth_start.csv")
x <- ts(d$M[2:120], frequency = 12)
out <- list()
for (form in c("additive", "multiplicative")) {
  v <- st[[form]]
  hw <- HoltWinters(x, alpha = 0.3, beta = 0.2, gamma = 0.4, seasonal = form,
                    l.start = v[1], b.start = v[2], s.start = v[3:14])
  out[[form]] <- c(hw$SSE, as.vector(predict(hw, n.ahead = 12)))
}
write.csv(data.frame(ADD = sprintf("%.17g", out$additive), MUL = sprintf("%.17g", out$multiplicative)),
          "esmooth_r.csv", row.names = FALSE, quote = FALSE)
