# Writes pregress_components.qpf: PREGRESS's random-effects variance components on
# Grunfeld's data (grunfeld_panel.csv) against closed forms of their moment equations
# computed here, plm's two-way Swamy-Arora components and nlme's maximum likelihood.
#   Rscript make_pregress_components.R
suppressMessages({library(plm); library(nlme)})
g <- read.csv("grunfeld_panel.csv")
p <- pdata.frame(g, index = c("FIRM", "YEAR"))
f <- INVEST ~ FVALUE + CAPITAL
y <- g$INVEST; X <- cbind(1, g$FVALUE, g$CAPITAL)
n <- nrow(g); N <- 10; T <- 20
num <- function(x) trimws(formatC(x, digits = 17, format = "g"))
check <- function(label, what, values, tol) {
  out <- "compute ok = 1"
  for (i in seq_along(values))
    out <- c(out, sprintf("compute ok = ok * %%if(abs(%s - %s) <= %g * abs(%s), 1, 0)", what[i], num(values[i]), tol,
                          num(values[i])))
  c(out, sprintf("display \"%s\" ok", label))
}
run <- function(options) c(sprintf("pregress(noprint,met=random,%s) invest", options), "# constant fvalue capital")
lines <- c(
  "* PREGRESS's random-effects variance components on Grunfeld's data against closed forms",
  "* of their moment equations, plm's two-way Swamy-Arora components and nlme's maximum",
  "* likelihood (make_pregress_components.R writes this file); 1 when all agree.",
  "calendar(panel=20)", "allocate 10//20", "open data grunfeld_panel.csv",
  "data(format=csv,org=col) / firm year invest fvalue capital keep")
w <- plm(f, p, model = "within")
rss_f <- sum(resid(w)^2)
o <- lm(f, g); e <- resid(o); rss_o <- sum(e^2); ko <- 3
# Wansbeek-Kapteyn without correction: RSS_F = (NT - N) s2, Bc(u) = (N - 1) s2 + (NT - T) s2mu.
u <- y - X[, 2:3] %*% coef(w)
bc <- T * sum((tapply(u, g$FIRM, mean) - mean(u))^2)
s2 <- rss_f / (n - N)
lines <- c(lines, run("vcomp=wk,correct=non"),
           check("WK uncorrected", c("%vrandom", "%vindiv"), c(s2, (bc - (N - 1) * s2) / (n - T)), 1e-9))
# Greene: s2 from the within equation, s2mu = RSS_O/(n - K_O) - s2 (n - K_O)/(n - K_O).
s2 <- rss_f / (n - N - 2)
lines <- c(lines, run("vcomp=gre"), check("GRE", c("%vrandom", "%vindiv"), c(s2, rss_o / (n - ko) - s2), 1e-9))
# Wooldridge: s2mu = sum_i sum_{t<s} e_it e_is / (NT(T-1)/2 - K_O), s2 = RSS_O/(n - K_O) - s2mu.
cross <- sum(tapply(e, g$FIRM, function(v) (sum(v)^2 - sum(v^2)) / 2))
mu <- cross / (N * T * (T - 1) / 2 - ko)
lines <- c(lines, run("vcomp=woo"), check("WOO", c("%vrandom", "%vindiv"), c(rss_o / (n - ko) - mu, mu), 1e-9))
# Fuller-Battese: the within equation and RSS_O = (n - K_O) s2 + (n - tr((X'X)^-1 Z)) s2mu.
S <- rowsum(X, g$FIRM); Z <- crossprod(S)
pmu <- n - sum(diag(solve(crossprod(X), Z)))
lines <- c(lines, run("vcomp=fb"), check("FB", c("%vrandom", "%vindiv"), c(s2, (rss_o - (n - ko) * s2) / pmu), 1e-9))
# Two-way Swamy-Arora on the balanced panel equals plm's.
sa <- plm(f, p, model = "random", effect = "twoways", random.method = "swar")
vc <- ercomp(sa)$sigma2
lines <- c(lines, run("vcomp=sa,effects=both"),
           check("SA two-way", c("%vrandom", "%vindiv", "%beta(2)", "%beta(3)"),
                 c(vc[["idios"]], vc[["id"]], coef(sa)[2:3]), 1e-7),
           check("SA two-way time component (truncated at 0)", "(%vtime + 1)", vc[["time"]] + 1, 1e-12))
# Maximum likelihood: the simplex stops near nlme's maximum; the likelihood agrees closely.
ml <- lme(f, random = ~ 1 | FIRM, data = g, method = "ML")
lines <- c(lines, run("vcomp=ml"),
           check("ML components", c("%vrandom", "%vindiv"), rev(as.numeric(VarCorr(ml)[, 1])), 1e-4),
           check("ML log likelihood", "%logl", as.numeric(logLik(ml)), 1e-9))
# Given components: VRANDOM=1 and VINDIV=0 give pooled least squares.
lines <- c(lines, run("vrandom=1.0,vindiv=0.0"), check("user components pooled", c("%beta(1)", "%beta(2)", "%beta(3)"),
                                                     coef(o), 1e-9))
writeLines(lines, "pregress_components.qpf")
