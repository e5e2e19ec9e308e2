# Writes the files of long_cells.qpf: a header name of 300 characters and a number cell of
# 300 digits, in the CSV, labeled (PRN) and free formats. Every value after them keeps its
# column only when a long cell is read as one cell. Run with /usr/bin/python3 in this folder.
name = "N" * 300
digits = "1" * 300
with open("long_cells.csv", "w") as f:
    f.write(f"A,{name},B,C\n1,2,3,4\n5,{digits},7,8\n9,10,11,12\n")
with open("long_cells.prn", "w") as f:
    f.write(f'"A" "{name}" "B" "C"\n1 2 3 4\n5 {digits} 7 8\n9 10 11 12\n')
with open("long_cells.txt", "w") as f:
    f.write(f"1 2 3 4\n5 {digits} 7 8\n9 10 11 12\n")
