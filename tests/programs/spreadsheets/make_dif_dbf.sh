#!/usr/bin/env bash
# Makes the DIF and dBase fixtures with outside programs: ssconvert turns a CSV sheet into
# DIF (and writes the CSV it reads of that DIF), R's foreign::write.dbf writes a dBase
# table and foreign::read.dbf reads it back as CSV. Run in this folder.
set -eu
cat >sheet_source.csv <<'CSV'
Date,X,Y
2001-01-01,1.5,100.25
2001-02-01,2.25,-3
2001-03-01,,0.125
2001-04-01,1000000,7
CSV
ssconvert -T Gnumeric_dif:dif sheet_source.csv ssconvert.dif
ssconvert -T Gnumeric_stf:stf_csv ssconvert.dif ssconvert_dif.csv
rm sheet_source.csv
Rscript -e '
library(foreign)
d <- data.frame(DATE = seq(as.Date("2008-01-01"), by = "month", length.out = 5), X = c(1.5, 100.25, NA, -2.125, 1e6),
                N = c(1L, 2L, 3L, 4L, 5L), NAME = c("a", "b", "c", "d", "e"))
write.dbf(d, "foreign.dbf")
r <- read.dbf("foreign.dbf")
write.csv(r, "foreign_dbf.csv", row.names = FALSE)'
