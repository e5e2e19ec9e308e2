# Writes the text data files of text_blocks.qpf: a date column, labels, quotes, blanks,
# missing codes, exponent forms and mixed line ends, in the comma, blank and tab separated
# forms, and bare numbers. Usage: /usr/bin/python3 make_text_blocks.py [ROWS]
import random
import sys

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 120
rng = random.Random(25)
missing = ["NA", ".", "#N/A", "nan", "N/A", "", " ", "'NA'"]


def cell(i, j):
    r = rng.random()
    if r < 0.08:
        return missing[rng.randrange(len(missing))]
    if r < 0.12:
        return '"%d"' % rng.randrange(-500, 500)
    if r < 0.15:
        return "%.3fD%d" % (rng.uniform(-9, 9), rng.randrange(-3, 4))
    if r < 0.18:
        return " %.2f " % rng.uniform(-100, 100)
    if r < 0.2:
        return "%de%d" % (rng.randrange(1, 99), rng.randrange(-5, 6))
    if r < 0.22:
        return str(rng.randrange(-2**33, 2**33))
    return "%.9g" % rng.gauss(0, 10 ** rng.randrange(-3, 5))


def lines(sep):
    out = [sep.join(['"Date"', '"Alpha"', "Beta", "'Gamma'", "Delta"])]
    for i in range(rows):
        year, month = 1950 + i // 12, i % 12 + 1
        cells = ["%d-%02d-01" % (year, month)] + [cell(i, j) for j in range(4)]
        if sep != ",":
            cells = [c.strip() or "NA" for c in cells]
        out.append(sep.join(cells))
    return out


def write(name, text_lines):
    with open(name, "wb") as fh:
        for k, line in enumerate(text_lines):
            end = "\r\n" if k % 7 == 3 else "\r" if k % 11 == 5 else "\n"
            fh.write((line + end).encode())


write("text_blocks.csv", lines(","))
write("text_blocks.prn", lines(" "))
write("text_blocks.tsd", lines("\t"))
with open("text_blocks.txt", "w") as fh:
    for i in range(rows):
        fh.write(" ".join("%.6g" % rng.gauss(0, 1) for _ in range(3)) + ("\n" if i % 5 else "  \n"))
