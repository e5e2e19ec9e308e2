# Regression with ARIMA(1,1,1) errors on simulated data (seeded): R arima with xreg, the
# inputs differenced like y; the data go to gls.csv for gls.qpf.
set.seed(44)
n <- 200
x1 <- cumsum(rnorm(n))
x2 <- rnorm(n)
u <- arima.sim(list(order = c(1, 1, 1), ar = 0.5, ma = 0.3), n = n - 1)
y <- 1.5 * x1 - 0.8 * x2 + as.numeric(u)
write.csv(data.frame(Y = y, X1 = x1, X2 = x2), "gls.csv", row.names = FALSE, quote = FALSE)
f <- arima(y, order = c(1, 1, 1), xreg = cbind(x1, x2), method = "ML")
options(digits = 12)
cat("coef", coef(f), "\n")
cat("loglik", f$loglik, "\n")
d <- arima(diff(y), order = c(1, 0, 1), xreg = cbind(diff(x1), diff(x2)), include.mean = FALSE, method = "ML")
cat("differenced coef", coef(d), "loglik", d$loglik, "\n")
