#!/usr/bin/python3
"""Saves and reopens a project of 200 items and 50 MB (project_file_bench), beside Python's
zipfile writing and reading the same entries at the same deflate level (1), and prints each
time with its ratio to the fastest in this run.
Usage: project_file_bench.py BENCH_PROGRAM [RUNS]"""
import json
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

program = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
best = {}
with tempfile.TemporaryDirectory() as folder:
    for _ in range(runs):
        ours = json.loads(subprocess.run([program, folder], check=True, capture_output=True, text=True).stdout)
        items = sorted((Path(folder) / "items").iterdir(), key=lambda p: int(p.stem[4:]))
        data = [(p.name, p.read_bytes()) for p in items]
        directory = json.dumps({"filetype": "QUOBQPRJ", "version": 11.0, "content": [
            {"filetype": 122, "filename": n, "path": "", "comment": ""} for n, _ in data]}, separators=(",", ":"))
        target = Path(folder) / "python.qprj"
        start = time.perf_counter()
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
            z.writestr("QPFZDirectory", directory)
            for name, body in data:
                z.writestr(name, body)
        py_save = time.perf_counter() - start
        start = time.perf_counter()
        with zipfile.ZipFile(target) as z:
            json.loads(z.read("QPFZDirectory"))
            read = [z.read(n) for n, _ in data]
        py_open = time.perf_counter() - start
        assert len(read) == len(data)
        for key, value in (("quob save", ours["save"]), ("quob open", ours["open"]),
                           ("python zipfile save", py_save), ("python zipfile open", py_open)):
            best[key] = min(best.get(key, value), value)
for step in ("save", "open"):
    fastest = min(best["quob " + step], best["python zipfile " + step])
    for who in ("quob", "python zipfile"):
        t = best[f"{who} {step}"]
        print(f"{step:5} {who:15} {t:7.3f} s  ratio to fastest {t / fastest:5.2f}")
total = best["quob save"] + best["quob open"]
print(f"quob save + open {total:.3f} s (goal 2 s)")
