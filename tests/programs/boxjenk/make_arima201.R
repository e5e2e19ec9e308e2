# Exact ML estimates of the ARIMA(2,0,1) with a mean on arima201.csv (make_arima201.py).
y <- read.csv("arima201.csv")$Y
f <- arima(y, order = c(2, 0, 1), method = "ML")
options(digits = 12)
cat("coef", coef(f), "\n")
cat("loglik", f$loglik, "sigma2", f$sigma2, "\n")
