# Reference values of pregress_random_robust.qpf: plm's random-effects fit of Grunfeld's
# investment (Swamy-Arora components, individual effects) and vcovHC's HC0 sandwiches,
# clustered by firm ("arellano") and by observation ("white1"); the program gives PREGRESS
# the same components through VRANDOM and VINDIV.
#   Rscript make_pregress_robust.R
suppressMessages({library(plm); library(sandwich)})
g <- read.csv("grunfeld_panel.csv")
p <- pdata.frame(g, index = c("FIRM", "YEAR"))
f <- plm(INVEST ~ FVALUE + CAPITAL, p, model = "random", random.method = "swar")
num <- function(x) paste(trimws(formatC(x, digits = 17, format = "g")), collapse = ", ")
v <- ercomp(f)$sigma2
cat("vrandom", num(v[["idios"]]), "vindiv", num(v[["id"]]), "\n")
cat("b", num(coef(f)), "\n")
cat("arellano", num(sqrt(diag(vcovHC(f, method = "arellano", type = "HC0")))), "\n")
cat("white1", num(sqrt(diag(vcovHC(f, method = "white1", type = "HC0")))), "\n")
