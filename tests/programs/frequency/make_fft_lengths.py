# Fixture of fft_lengths.qpf: numpy's transforms of x(t) = sin(1.3 t + 0.0001 t^2) + 0.5,
# t = 1..N, and of that transform again (a complex input). For N up to 1000 every ordinate
# is kept; for 65,536 and the prime 100,003 every 256th. Columns: N, entry, re and im of fft(x), re and im of
# fft(fft(x)), the largest modulus of each transform.
import numpy as np

rows = []
for n in (7, 8, 12, 61, 1000, 65536, 100003):
    t = np.arange(1, n + 1, dtype=float)
    x = np.sin(1.3 * t + 0.0001 * t * t) + 0.5
    a = np.fft.fft(x)
    b = np.fft.fft(a)
    ma, mb = np.abs(a).max(), np.abs(b).max()
    step = 1 if n <= 1000 else 256
    for j in range(0, n, step):
        rows.append((n, j + 1, a[j].real, a[j].imag, b[j].real, b[j].imag, ma, mb))
with open("fft_lengths.csv", "w") as f:
    f.write("n,e,ar,ai,br,bi,ma,mb\n")
    for r in rows:
        f.write("%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n" % r)
