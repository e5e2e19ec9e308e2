# Writes hc_data.csv and hc_windows.qpf: HC1 and HC2 standard errors of a regression on
# generated heteroscedastic data from sandwich::vcovHC (least squares with lm, instrumental
# variables with AER::ivreg, X2 instrumented by Z1 and Z2), and a program that checks
# LINREG's LWINDOW=HC1 and LWINDOW=HC2 against them to 1e-8 (relative).
# Run from this folder with: Rscript make_hc_windows.R  (needs r-cran-sandwich, r-cran-aer)
library(sandwich)
library(AER)
set.seed(20261219)
n <- 40
x1 <- round(rnorm(n, 3, 2), 3)
x2 <- round(runif(n, 0, 5), 3)
y <- round(1 + 0.5 * x1 - 0.8 * x2 + rnorm(n) * (0.3 + 0.4 * abs(x1)), 3)
z1 <- round(x2 + rnorm(n), 3)
z2 <- round(0.5 * x2 + runif(n), 3)
f3 <- function(v) sprintf("%.3f", v)
write.csv(data.frame(Y = f3(y), X1 = f3(x1), X2 = f3(x2), Z1 = f3(z1), Z2 = f3(z2)), "hc_data.csv",
          row.names = FALSE, quote = FALSE)
ls_fit <- lm(y ~ x1 + x2)
iv_fit <- ivreg(y ~ x1 + x2 | x1 + z1 + z2)
lines <- c("* LWINDOW=HC1 and HC2 standard errors against sandwich::vcovHC (make_hc_windows.R):",
           "* 1 when every standard error agrees to 1e-8 relative; the report names the window.",
           "OPEN DATA hc_data.csv",
           "DATA(FORMAT=CSV,ORG=COL) / Y X1 X2 Z1 Z2",
           "INSTRUMENTS CONSTANT X1 Z1 Z2")
check <- function(fit, type, options) {
  se <- sqrt(diag(vcovHC(fit, type = type)))
  out <- c(sprintf("LINREG(%s) Y", options), "# CONSTANT X1 X2", "COMPUTE ok = 1")
  for (i in seq_along(se))
    out <- c(out, sprintf("COMPUTE ok = ok * %%IF(ABS(%%STDERRS(%d) - %.17g) <= 1e-8 * %.17g, 1, 0)", i, se[i], se[i]))
  c(out, sprintf("DISPLAY \"%s\" ok", type))
}
lines <- c(lines, check(ls_fit, "HC1", "LWINDOW=HC1,NOPRINT"), check(ls_fit, "HC2", "LWINDOW=HC2,NOPRINT"),
           check(iv_fit, "HC1", "INSTRUMENTS,LWINDOW=HC1,NOPRINT"),
           check(iv_fit, "HC2", "INSTRUMENTS,LWINDOW=HC2,NOPRINT"),
           "* The report's note names the window.",
           "LINREG(LWINDOW=HC2) Y", "# CONSTANT X1 X2")
writeLines(lines, "hc_windows.qpf")
