"""Timing of the numpy comparison scripts: the median wall time of repeated calls."""
import time


def median_ms(f, repeats=21):
    """Median time in ms of repeats calls of f, after one call to warm up."""
    f()
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return 1e3 * sorted(times)[len(times) // 2]
