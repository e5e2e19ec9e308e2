# Seeded data and rq(method = "br") fits for make_rreg.py.
library(quantreg)
set.seed(11)
n <- 40
x1 <- round(rnorm(n), 3); x2 <- round(runif(n), 3)
y <- round(1 + 2 * x1 - x2 + rnorm(n) * (1 + x2), 3)
cat("x1", x1, "\n"); cat("x2", x2, "\n"); cat("y", y, "\n")
for (tau in c(0.5, 0.9)) { f <- rq(y ~ x1 + x2, tau = tau, method = "br"); cat(tau, sprintf("%.15g", coef(f)), sprintf("%.15g", sum(ifelse(resid(f) >= 0, tau, tau - 1) * resid(f))), "\n") }
