#!/usr/bin/python3
"""The operations of matrix_builtins_bench through numpy: the 500 x 500 product
and inverse; prints the median time of each in ms."""
import time

import numpy as np


def median_ms(f, repeats=21):
    f()
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return 1e3 * sorted(times)[len(times) // 2]


rng = np.random.default_rng(12345)
a = np.asfortranarray(rng.standard_normal((500, 500)))
b = np.asfortranarray(rng.standard_normal((500, 500)))
print(f"Product {median_ms(lambda: a @ b):.3f} ms")
print(f"Inverse {median_ms(lambda: np.linalg.inv(a)):.3f} ms")
