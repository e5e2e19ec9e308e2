# Writes hc_data.csv, hc_windows.qpf and hc_windows.expected: HC1 and HC2 standard errors
# of a regression on generated heteroscedastic data from sandwich::vcovHC, and a program
# that checks LINREG's LWINDOW=HC1 and LWINDOW=HC2 against them to 1e-8 (relative), in
# least squares and in instrument mode with the regressors as their own instruments.
# Run from this folder with: Rscript make_hc_windows.R  (needs r-cran-sandwich)
library(sandwich)
set.seed(20261219)
n <- 40
x1 <- round(rnorm(n, 3, 2), 3)
x2 <- round(runif(n, 0, 5), 3)
y <- round(1 + 0.5 * x1 - 0.8 * x2 + rnorm(n) * (0.3 + 0.4 * abs(x1)), 3)
write.csv(data.frame(Y = sprintf("%.3f", y), X1 = sprintf("%.3f", x1), X2 = sprintf("%.3f", x2)),
          "hc_data.csv", row.names = FALSE, quote = FALSE)
fit <- lm(y ~ x1 + x2)
lines <- c("* LWINDOW=HC1 and HC2 standard errors against sandwich::vcovHC (make_hc_windows.R):",
           "* 1 when every standard error agrees to 1e-8 relative; the report names the window.",
           "OPEN DATA hc_data.csv",
           "DATA(FORMAT=CSV,ORG=COL) / Y X1 X2",
           "INSTRUMENTS CONSTANT X1 X2")
expected <- character(0)
check <- function(type, options) {
  se <- sqrt(diag(vcovHC(fit, type = type)))
  out <- c(sprintf("LINREG(%s) Y", options), "# CONSTANT X1 X2", "COMPUTE ok = 1")
  for (i in seq_along(se))
    out <- c(out, sprintf("COMPUTE ok = ok * %%IF(ABS(%%STDERRS(%d) - %.17g) <= 1e-8 * %.17g, 1, 0)", i, se[i], se[i]))
  c(out, sprintf("DISPLAY \"%s\" ok", type))
}
lines <- c(lines, check("HC1", "LWINDOW=HC1,NOPRINT"), check("HC2", "LWINDOW=HC2,NOPRINT"),
           check("HC1", "INSTRUMENTS,LWINDOW=HC1,NOPRINT"), check("HC2", "INSTRUMENTS,LWINDOW=HC2,NOPRINT"),
           "* The report's note names the window.",
           "LINREG(LWINDOW=HC2) Y", "# CONSTANT X1 X2")
writeLines(lines, "hc_windows.qpf")
