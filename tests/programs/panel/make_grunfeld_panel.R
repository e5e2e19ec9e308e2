# Writes grunfeld_panel.csv (10 firms x 20 years, firm by firm; KEEP is 0 at 15 seeded
# entries that the unbalanced cases leave out) and prints the reference figures.
suppressMessages(library(plm))
data("Grunfeld", package = "plm")
g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
set.seed(33)
keep <- rep(1, nrow(g))
keep[sample(nrow(g), 15)] <- 0
write.csv(data.frame(FIRM = g$firm, YEAR = g$year, INVEST = g$inv, FVALUE = g$value, CAPITAL = g$capital,
                     KEEP = keep), "grunfeld_panel.csv", row.names = FALSE)
options(digits = 15)
cat("balanced: aov(inv ~ factor(firm) + factor(year))\n")
print(summary(aov(inv ~ factor(firm) + factor(year), data = g)))
cat("balanced: aov(inv ~ factor(firm))\n")
print(summary(aov(inv ~ factor(firm), data = g)))
u <- g[keep == 1, ]
two <- deviance(lm(inv ~ factor(firm) + factor(year), data = u))
cat("unbalanced two-way error SS", two, "df", nrow(u) - 10 - 20 + 1, "\n")
cat("unbalanced firm SS (adjusted for year)", deviance(lm(inv ~ factor(year), data = u)) - two, "\n")
cat("unbalanced year SS (adjusted for firm)", deviance(lm(inv ~ factor(firm), data = u)) - two, "\n")
