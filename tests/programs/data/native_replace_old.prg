* Writes the native file that native_replace.qpf fails to replace (run by its .prepare): a
* larger file first, then one that replaces it whole.
CALENDAR(Q) 2000:1
SET JUNK 1 40 = T
OPEN COPY replace.quo
COPY(FORMAT=QUO) / JUNK
CLOSE COPY
SET OLD 1 4 = T / 4.0
OPEN COPY replace.quo
COPY(FORMAT=QUO) / OLD
CLOSE COPY
