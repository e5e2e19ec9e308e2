#!/usr/bin/python3
"""The operations of matrix_builtins_bench through numpy: the 500 x 500 product
and inverse; prints the median time of each in ms."""
import numpy as np

from bench_timing import median_ms

rng = np.random.default_rng(12345)
a = np.asfortranarray(rng.standard_normal((500, 500)))
b = np.asfortranarray(rng.standard_normal((500, 500)))
print(f"Product {median_ms(lambda: a @ b):.3f} ms")
print(f"Inverse {median_ms(lambda: np.linalg.inv(a)):.3f} ms")
