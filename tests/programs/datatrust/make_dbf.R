# Writes the dBase fixtures (run with Rscript in this folder): R foreign's write.dbf marks
# a missing number with asterisks. na.dbf: X = 1.5, NA, 3.25. short.dbf: 40 records of
# Y = 1..40, cut after 18 whole records. read.dbf's readings are printed beside them.
library(foreign)
write.dbf(data.frame(X = c(1.5, NA, 3.25)), "na.dbf")
print(read.dbf("na.dbf"))
write.dbf(data.frame(Y = as.numeric(1:40)), "full.dbf")
bytes <- readBin("full.dbf", "raw", file.info("full.dbf")$size)
header <- readBin(bytes[9:10], "integer", size = 2, endian = "little")
record <- readBin(bytes[11:12], "integer", size = 2, endian = "little")
writeBin(bytes[1:(header + 18 * record + 5)], "short.dbf")
file.remove("full.dbf")
cat("short.dbf: header", header, "record", record, "\n")
