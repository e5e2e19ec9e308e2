* Reads back the native file after native_replace.qpf (run by its .check).
CALENDAR(Q) 2000:1
OPEN DATA replace.quo
DATA(FORMAT=QUO) / OLD
PRINT / OLD
