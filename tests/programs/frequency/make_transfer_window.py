# Fixture of transfer_window.qpf (transfer_window.csv, columns hr, hi, wr):
# TRFUNC of y = 0.5 y{1} - 0.3 y{2} + 0.4 e{1} over 8 ordinates as the ratio of numpy
# transforms of the zero-padded lag polynomials; a flat window of width 3 on x(t) = t^2
# as a wrap-around weighted average that leaves out entry 0.
import numpy as np

n = 8
a = np.zeros(n); a[:3] = [1.0, -0.5, 0.3]
b = np.zeros(n); b[:2] = [1.0, 0.4]
h = np.fft.fft(a) / np.fft.fft(b)
x = np.arange(1, n + 1, dtype=float) ** 2
win = []
for k in range(n):
    s = w = 0.0
    for i in (-1, 0, 1):
        p = (k + i) % n
        if p != 0:
            s += x[p]; w += 1.0
    win.append(s / w)
with open("transfer_window.csv", "w") as f:
    f.write("hr,hi,wr\n")
    for j in range(n):
        f.write("%.17g,%.17g,%.17g\n" % (h[j].real, h[j].imag, win[j]))
