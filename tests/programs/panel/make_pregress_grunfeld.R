# Writes pregress_grunfeld.qpf: PREGRESS on Grunfeld's data (grunfeld_panel.csv) checked
# against plm (within, between, pooling, random with the swar and walhus components,
# phtest), least squares on first differences taken within each firm, and the two-way
# within estimator on the panel with the KEEP=0 entries left out.
#   Rscript make_pregress_grunfeld.R
suppressMessages({library(plm); library(sandwich)})
g <- read.csv("grunfeld_panel.csv")
p <- pdata.frame(g, index = c("FIRM", "YEAR"))
f <- INVEST ~ FVALUE + CAPITAL
lines <- c(
  "* PREGRESS on Grunfeld's data against R's plm (make_pregress_grunfeld.R writes this file):",
  "* each line shows 1 when every figure agrees within its relative tolerance.",
  "calendar(panel=20)", "allocate 10//20", "open data grunfeld_panel.csv",
  "data(format=csv,org=col) / firm year invest fvalue capital keep")
num <- function(x) trimws(formatC(x, digits = 17, format = "g"))
check <- function(label, what, values, tol) {
  out <- "compute ok = 1"
  for (i in seq_along(values)) {
    w <- what[i]
    v <- num(values[i])
    out <- c(out, sprintf("compute ok = ok * %%if(abs(%s - %s) <= %g * abs(%s), 1, 0)", w, v, tol, v))
  }
  c(out, sprintf("display \"%s\" ok", label))
}
est <- function(options, label, coefs, ses, tol, slopes_only = FALSE, extra = character()) {
  # Coefficients 2 and 3 are the slopes; the constant is 1.
  idx <- if (slopes_only) 2:3 else 1:3
  c(sprintf("pregress(%s) invest", options), "# constant fvalue capital",
    check(paste(label, "coefficients"), sprintf("%%beta(%d)", idx), coefs, tol),
    check(paste(label, "standard errors"), sprintf("%%stderrs(%d)", idx), ses, tol), extra)
}
w <- plm(f, p, model = "within")
lines <- c(lines, est("method=fixed,noprint", "FIXED", coef(w), sqrt(diag(vcov(w))), 1e-8, TRUE,
                      check("FIXED degrees of freedom", "%ndf", df.residual(w), 1e-12)))
# The firm effects into INDIV, the residuals and coefficients into parameters 4 and 5.
fe <- fixef(w)
lines <- c(lines, "pregress(method=fixed,indiv=effects,noprint) invest / resids coefs", "# constant fvalue capital",
           check("FIXED firm effects", sprintf("effects(%d)", c(1, 20, 21, 200)), fe[c(1, 1, 2, 10)], 1e-8),
           check("FIXED residuals", sprintf("resids(%d)", c(1, 200)), resid(w)[c(1, 200)], 1e-8),
           check("FIXED coefficients series", c("coefs(2)", "coefs(3)"), coef(w), 1e-8))
b <- plm(f, p, model = "between")
lines <- c(lines, est("method=between,noprint", "BETWEEN", coef(b), sqrt(diag(vcov(b))), 1e-8))
o <- plm(f, p, model = "pooling")
lines <- c(lines, est("method=pooled,noprint", "POOLED", coef(o), sqrt(diag(vcov(o))), 1e-8))
# The random-effects covariance is (X' Omega^-1 X)^-1 at the estimated components, which is
# the idiosyncratic variance times the inverse cross products of plm's transformed data
# (plm's vcov scales them by the transformed regression's residual variance instead); the
# Hausman statistic is phtest's quadratic form with that covariance.
gls_vcov <- function(fit) ercomp(fit)$sigma2[["idios"]] * solve(crossprod(model.matrix(fit)))
rs <- plm(f, p, model = "random", random.method = "swar")
vr <- gls_vcov(rs)
dd <- coef(w) - coef(rs)[2:3]
h <- drop(t(dd) %*% solve(vcov(w) - vr[2:3, 2:3]) %*% dd)
vc <- ercomp(rs)$sigma2
lines <- c(lines, est("met=random,vcomp=sa,correct=full,noprint", "RANDOM SA", coef(rs), sqrt(diag(vr)), 1e-7, FALSE,
                      c(check("RANDOM SA components", c("%vrandom", "%vindiv"), c(vc[["idios"]], vc[["id"]]), 1e-7),
                        check("RANDOM SA Hausman", c("%cdstat", "%ndftest"), c(h, 2), 1e-6))))
rw <- plm(f, p, model = "random", random.method = "walhus")
vc <- ercomp(rw)$sigma2
lines <- c(lines, est("met=random,vcomp=wh,correct=non,noprint", "RANDOM WH", coef(rw), sqrt(diag(gls_vcov(rw))), 1e-7, FALSE,
                      check("RANDOM WH components", c("%vrandom", "%vindiv"), c(vc[["idios"]], vc[["id"]]), 1e-7)))
# Time effects: within, between and Swamy-Arora components by years.
wt <- plm(f, p, model = "within", effect = "time")
lines <- c(lines, est("effects=time,noprint", "FIXED time", coef(wt), sqrt(diag(vcov(wt))), 1e-8, TRUE))
bt <- plm(f, p, model = "between", effect = "time")
lines <- c(lines, est("effects=time,method=between,noprint", "BETWEEN time", coef(bt), sqrt(diag(vcov(bt))), 1e-8))
rt <- plm(f, p, model = "random", effect = "time", random.method = "swar")
lines <- c(lines, est("effects=time,method=random,vcomp=sa,noprint", "RANDOM SA time", coef(rt), sqrt(diag(gls_vcov(rt))),
                      1e-7, FALSE, check("RANDOM SA time variance", "%vrandom", ercomp(rt)$sigma2[["idios"]], 1e-7)))
# Swamy-Arora components on the unbalanced panel.
uu <- pdata.frame(g[g$KEEP == 1, ], index = c("FIRM", "YEAR"))
ru <- plm(f, uu, model = "random", random.method = "swar")
vc <- ercomp(ru)$sigma2
lines <- c(lines, est("method=random,vcomp=sa,smpl=keep,noprint", "RANDOM SA unbalanced", coef(ru), sqrt(diag(gls_vcov(ru))),
                      1e-7, FALSE, check("RANDOM SA unbalanced components", c("%vrandom", "%vindiv"),
                                         c(vc[["idios"]], vc[["id"]]), 1e-7)))
# First differences within each firm, by plain least squares.
d <- do.call(rbind, lapply(split(g, g$FIRM), function(x)
  data.frame(dy = diff(x$INVEST), df = diff(x$FVALUE), dc = diff(x$CAPITAL))))
fd <- lm(dy ~ df + dc - 1, data = d)
lines <- c(lines, est("method=fd,noprint", "FD", coef(fd), sqrt(diag(vcov(fd))), 1e-8, TRUE,
                      check("FD observations", "%nobs", nrow(d), 1e-12)))
# Two-way within on the unbalanced panel.
u <- pdata.frame(g[g$KEEP == 1, ], index = c("FIRM", "YEAR"))
tw <- plm(f, u, model = "within", effect = "twoways")
lines <- c(lines, est("method=fixed,effects=both,smpl=keep,noprint", "FIXED two-way unbalanced", coef(tw),
                      sqrt(diag(vcov(tw))), 1e-8, TRUE, check("FIXED two-way degrees of freedom", "%ndf", df.residual(tw), 1e-12)))
# Robust covariances: clustered by firm on the within data (HC0), and White's on the pooled.
lines <- c(lines, est("method=fixed,cluster=firm,noprint", "FIXED clustered", coef(w),
                      sqrt(diag(vcovHC(w, method = "arellano", type = "HC0"))), 1e-8, TRUE))
lines <- c(lines, est("method=pooled,robust,noprint", "POOLED robust", coef(o), sqrt(diag(vcovHC(lm(f, g), type = "HC0"))),
                      1e-8))
# Cross-individual SUR: firms are equations sharing the coefficients; pooled least squares,
# then GLS with the covariance of its residuals across firms (two steps), and iterated.
X <- cbind(1, g$FVALUE, g$CAPITAL); y <- g$INVEST
sur_step <- function(S) {
  O <- kronecker(solve(S), diag(20)); A <- t(X) %*% O %*% X
  b <- solve(A, t(X) %*% O %*% y); E <- matrix(y - X %*% b, 20, 10)
  list(b = drop(b), se = sqrt(diag(solve(A))), S = crossprod(E) / 20)
}
s1 <- sur_step(sur_step(diag(10))$S)
logl <- -10 * 20 / 2 * (1 + log(2 * pi)) - 20 / 2 * log(det(s1$S))
lines <- c(lines, est("method=sur,noprint", "SUR", s1$b, s1$se, 1e-8, FALSE,
                      check("SUR log determinant and likelihood", c("%logdet", "%logl"), c(log(det(s1$S)), logl), 1e-9)))
s <- sur_step(diag(10)); prev <- s$b
for (i in 1:200) { s <- sur_step(s$S); if (max(abs(s$b - prev) / pmax(1, abs(prev))) < 1e-12) break; prev <- s$b }
lines <- c(lines, est("method=sur,iterations=200,cvcrit=1e-12,noprint", "SUR iterated", s$b, s$se, 1e-7))
# A period left out of one firm leaves it out of every firm's equation.
X <- cbind(1, g$FVALUE, g$CAPITAL)[g$YEAR != 1940, ]; y <- g$INVEST[g$YEAR != 1940]
sur_step19 <- function(S) {
  O <- kronecker(solve(S), diag(19)); A <- t(X) %*% O %*% X
  b <- solve(A, t(X) %*% O %*% y); E <- matrix(y - X %*% b, 19, 10)
  list(b = drop(b), se = sqrt(diag(solve(A))), S = crossprod(E) / 19)
}
s1 <- sur_step19(sur_step19(diag(10))$S)
lines <- c(lines, "set one = %if(year == 1940 .and. firm == 3, 0, 1)",
           est("method=sur,smpl=one,noprint", "SUR without 1940", s1$b, s1$se, 1e-8, FALSE,
               check("SUR without 1940 observations", "%nobs", 190, 1e-12)))
# Instrumental variables: the instruments go through the same transformation.
fi <- INVEST ~ FVALUE + CAPITAL | CAPITAL + log(FVALUE)
lines <- c(lines, "set lf = log(fvalue)", "instruments constant capital lf")
wi <- plm(fi, p, model = "within")
lines <- c(lines, est("method=fixed,instruments,noprint", "FIXED-IV", coef(wi), sqrt(diag(vcov(wi))), 1e-8, TRUE))
oi <- plm(fi, p, model = "pooling")
lines <- c(lines, est("method=pooled,inst,noprint", "POOLED-IV", coef(oi), sqrt(diag(vcov(oi))), 1e-8))
# Over-identified fixed effects: Sargan's J of the demeaned data, divided by the residual variance.
dm <- function(v) v - ave(v, g$FIRM)
yd <- dm(g$INVEST); Xd <- cbind(dm(g$FVALUE), dm(g$CAPITAL))
Zd <- cbind(dm(g$CAPITAL), dm(log(g$FVALUE)), dm(log(g$CAPITAL)))
P <- Zd %*% solve(crossprod(Zd), t(Zd))
bd <- solve(t(Xd) %*% P %*% Xd, t(Xd) %*% P %*% yd); ud <- yd - Xd %*% bd
lines <- c(lines, "set lc = log(capital)", "instruments constant capital lf lc",
           "pregress(method=fixed,instruments,noprint) invest", "# constant fvalue capital",
           check("FIXED-IV over-identified", c("%beta(2)", "%beta(3)", "%jstat", "%ndfj"),
                 c(bd, drop(t(ud) %*% P %*% ud) / (sum(ud^2) / (200 - 10 - 2)), 1), 1e-8))
writeLines(lines, "pregress_grunfeld.qpf")
