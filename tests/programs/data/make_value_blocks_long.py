# The expected values of value_blocks_long.qpf, from the rows its .prepare writes (row r:
# r + 1/4, r + 1/2 and r + 1, with an unreadable B in row 150000, a blank A in row 262145
# and the missing code -1 as D in row 290000), in cents so that the sums are exact. Prints
# the lines of value_blocks_long.expected. Run with /usr/bin/python3.
ROWS = 300000


def rows():
    for r in range(1, ROWS + 1):
        a = None if r == 262145 else 100 * r + 25
        b = None if r == 150000 else 100 * r + 50
        d = -100 if r == 290000 else 100 * r + 100
        yield a, b, d


def shown(cents):
    """A value as DISPLAY *.## shows it: NA for a missing one."""
    if cents is None:
        return "NA"
    sign = "-" if cents < 0 else ""
    return "%s%d.%02d" % (sign, abs(cents) // 100, abs(cents) % 100)


table = list(rows())
A = [a for a, _, _ in table]
B = [b for _, b, _ in table]
D = [None if d == -100 else d for _, _, d in table]  # MISSING=-1


def total(series):
    return sum(v for v in series if v is not None)


def entries(series, *numbers):
    return " ".join(shown(series[n - 1]) for n in numbers)


print("## The cell x in line 150001 is not a number: series B, entry 150000 is left missing")
print(" ".join(shown(total(s)) for s in (A, B, D)))
print(entries(A, 1, 131072, 131073, 262144, 262145, 262146, 300000))
print(entries(B, 149999, 150000, 150001) + " " + entries(D, 289999, 290000, 300000))
# The second read: entries 1 to 250000 of D, with 250001 as the missing code, which only
# the last of them (row 250000 holds 250001) matches; the entries after them stay as the
# first read left them.
D2 = [None if d == 25000100 else d for _, _, d in table[:250000]] + D[250000:]
print(" ".join([shown(total(D2)), entries(D2, 249999, 250000, 250001)]))
