# Reference fits of rreg_threads.qpf: the same computed data, quantreg rq(method = "br")
# at tau 0.5 and 0.3, the coefficients and the criterion to 16 digits.
# Run with Rscript from this folder.
suppressMessages(library(quantreg))
t <- 1:100000
x1 <- sin(0.37 * t)
x2 <- cos(1.3 * t) + 0.00001 * t
z <- 0.6180339887 * t
y <- 1 + 0.5 * x1 - 0.25 * x2 + 3 * ((z - floor(z)) - 0.5)
for (tau in c(0.5, 0.3)) {
  f <- rq(y ~ x1 + x2, tau = tau, method = "br")
  u <- residuals(f)
  rho <- sum(ifelse(u >= 0, tau * u, (tau - 1) * u))
  cat(tau, sprintf("%.16g", coef(f)), sprintf("%.16g", rho), "\n")
}
