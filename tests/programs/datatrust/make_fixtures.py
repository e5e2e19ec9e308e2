"""Writes the outside-made fixtures of these programs (run with /usr/bin/python3 in this folder).

nodate50.dta  pandas to_stata, release 118: V = 1..50 times 1.5, no dates.
short.dta     the same file cut inside its data: 2 of its 50 observations are whole.
two4.mat      scipy savemat, Level 4: A (5 x 2) and B (3 x 1), read back with loadmat.
short5.mat    scipy savemat, Level 5, one 10 x 1 matrix C holding a NaN, cut to 6 elements.
short4.mat    two4.mat cut inside A: 7 of its 10 elements are there (its first column whole).
"""
import numpy as np
import pandas as pd
import scipy.io

frame = pd.DataFrame({"V": np.arange(1, 51) * 1.5})
frame.to_stata("nodate50.dta", write_index=False, version=118)
data = open("nodate50.dta", "rb").read()
start = data.index(b"<data>") + len(b"<data>")
open("short.dta", "wb").write(data[: start + 2 * 8 + 3])

scipy.io.savemat("two4.mat", {"A": np.array([[1.0, 2.0], [3.0, 4.0], [5.0, 6.0], [7.0, 8.0], [9.0, 10.5]]),
                             "B": np.array([[-1.0], [np.nan], [0.25]])}, format="4")
back = scipy.io.loadmat("two4.mat")
print("two4.mat A", back["A"].tolist(), "B", back["B"].tolist())
# The header of A is 20 bytes and its name "A" and a NUL 2: then 7 of its 10 doubles.
open("short4.mat", "wb").write(open("two4.mat", "rb").read()[: 20 + 2 + 7 * 8])

c = np.array([[0.5], [1.5], [np.nan], [3.5], [4.5], [5.5], [6.5], [7.5], [8.5], [9.5]])
scipy.io.savemat("full5.mat", {"C": c}, format="5", do_compression=False)
whole = open("full5.mat", "rb").read()
# The ten doubles are the file's last 80 bytes: keep six of them.
open("short5.mat", "wb").write(whole[: len(whole) - 4 * 8])
import os
os.remove("full5.mat")
print("short5.mat C", c[:6].ravel().tolist())
