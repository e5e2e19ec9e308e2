#!/usr/bin/python3
"""Writes coefficients.bin: three little-endian doubles for associate_file.qpf."""
import struct

with open("coefficients.bin", "wb") as out:
    out.write(struct.pack("<3d", -1.5, 0.25, 8.0))
