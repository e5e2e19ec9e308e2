#!/usr/bin/python3
"""The products of matrix_products_bench through numpy: X'X of a 1,000,000 x 10
matrix and a 500 x 500 matrix product; prints the median time of each in ms."""
import numpy as np

from bench_timing import median_ms

rng = np.random.default_rng(12345)
x = np.asfortranarray(rng.standard_normal((1_000_000, 10)))
a = np.asfortranarray(rng.standard_normal((500, 500)))
b = np.asfortranarray(rng.standard_normal((500, 500)))
print(f"CrossProductTall {median_ms(lambda: x.T @ x):.3f} ms")
print(f"SquareProduct    {median_ms(lambda: a @ b):.3f} ms")
