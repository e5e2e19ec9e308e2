# Grunfeld investment data of General Electric and Westinghouse (1935-1954) from the AER
# package, and the reference values of systemfit for the SUR program tests:
#   Rscript make_grunfeld.R   (writes grunfeld.csv and grunfeld_expected.csv)
suppressMessages(library(systemfit))
data("Grunfeld", package = "AER")
ge <- subset(Grunfeld, firm == "General Electric")
wh <- subset(Grunfeld, firm == "Westinghouse")
d <- data.frame(IGE = ge$invest, FGE = ge$value, CGE = ge$capital,
                IWH = wh$invest, FWH = wh$value, CWH = wh$capital)
write.csv(d, "grunfeld.csv", row.names = FALSE)
eqs <- list(ge = IGE ~ FGE + CGE, wh = IWH ~ FWH + CWH)
out <- list()
put <- function(name, v) out[[name]] <<- as.numeric(v)
concentrated <- function(fit) {
  u <- residuals(fit); T <- nrow(u); m <- ncol(u)
  S <- crossprod(as.matrix(u)) / T
  c(S[1, 1], S[2, 1], S[2, 2], log(det(S)), -m * T / 2 * (1 + log(2 * pi)) - T / 2 * log(det(S)))
}
sur <- systemfit(eqs, method = "SUR", data = d, methodResidCov = "noDfCor")
put("sur_beta", coef(sur)); put("sur_se", sqrt(diag(vcov(sur)))); put("sur_sigma", concentrated(sur))
isur <- systemfit(eqs, method = "SUR", data = d, methodResidCov = "noDfCor", maxiter = 500, tol = 1e-12)
put("isur_beta", coef(isur)); put("isur_se", sqrt(diag(vcov(isur)))); put("isur_sigma", concentrated(isur))
# Three-stage least squares with lagged values and the capital stocks as instruments.
d1 <- d[-1, ]; d1$FGE1 <- d$FGE[-20]; d1$FWH1 <- d$FWH[-20]
z <- ~ CGE + CWH + FGE1 + FWH1
tsls <- systemfit(eqs, method = "3SLS", inst = z, data = d1, methodResidCov = "noDfCor", method3sls = "GLS")
put("3sls_beta", coef(tsls)); put("3sls_se", sqrt(diag(vcov(tsls))))
# J of the final weight: the two-stage residual covariance (noDfCor) in Σ^-1 ⊗ (Z'Z)^-1.
Z <- model.matrix(z, d1); T <- nrow(Z)
s2 <- systemfit(eqs, method = "2SLS", inst = z, data = d1)
U2 <- as.matrix(residuals(s2)); S2 <- crossprod(U2) / T
U3 <- as.matrix(residuals(tsls)); g <- c(crossprod(Z, U3[, 1]), crossprod(Z, U3[, 2]))
W <- kronecker(solve(S2), solve(crossprod(Z)))
put("3sls_j", c(t(g) %*% W %*% g))
w <- file("grunfeld_expected.csv", "w")
writeLines("name,values", w)
for (n in names(out)) writeLines(paste(c(n, sprintf("%.17g", out[[n]])), collapse = ","), w)
close(w)
