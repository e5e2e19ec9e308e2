# Reference values for the BOXJENK airline-model tests: log(AirPassengers) written to
# CSV, then the airline model fitted by exact ML and by conditional sum of squares, and
# the 12-step forecasts of the ML fit.
y <- log(AirPassengers)
write.csv(data.frame(LAIR = as.numeric(y)), "airline.csv", row.names = FALSE, quote = FALSE)
ml <- arima(y, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "ML")
css <- arima(y, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "CSS")
f <- predict(ml, n.ahead = 12)
options(digits = 12)
cat("ML coef", coef(ml), "\n")
cat("ML loglik", ml$loglik, "sigma2", ml$sigma2, "\n")
cat("CSS coef", coef(css), "\n")
cat("CSS sigma2", css$sigma2, "\n")
cat("forecast", f$pred, "\n")
# The exact likelihood of the differenced series (the undifferenced fit above starts the
# differencing states from a large but finite variance, which moves its log likelihood).
w <- diff(diff(y), 12)
d <- arima(w, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12), include.mean = FALSE,
           method = "ML")
cat("differenced coef", coef(d), "loglik", d$loglik, "sigma2", d$sigma2, "\n")
# The forecasts for 1961 of the model at the exact ML estimates (those of the differenced
# series), for airline_forecast.qpf.
fx <- arima(y, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), fixed = coef(d),
            transform.pars = FALSE)
px <- predict(fx, n.ahead = 12)
cat("forecast at the exact estimates", px$pred, "\n")
write.csv(data.frame(RPRED = as.numeric(px$pred)), "airline_forecast.csv", row.names = FALSE, quote = FALSE)
# With 1955:06 missing and the whole range given (airline_gap.qpf): the differencing is
# carried in the model, the missing entry skipped by the filter.
yg <- y
yg[78] <- NA
g <- arima(yg, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12), method = "ML")
cat("gap coef", coef(g), "\n")
