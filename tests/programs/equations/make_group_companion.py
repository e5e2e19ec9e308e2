#!/usr/bin/python3
"""Writes group_companion.expected: the companion matrix of the VAR(2) in
group_companion.qpf and the largest modulus of its eigenvalues, from numpy."""
import numpy as np

# Lag-1 and lag-2 coefficient matrices: row = equation, column = variable (Y1, Y2).
b1 = np.array([[0.5, 0.1], [0.3, 0.4]])
b2 = np.array([[0.2, -0.05], [-0.1, 0.15]])
companion = np.block([[b1, b2], [np.eye(2), np.zeros((2, 2))]])
root = max(abs(np.linalg.eigvals(companion)))


def row(values):
    return " ".join(f"{v:13.5f}" for v in values)


lines = ["2", row([1.0]), row([0.5, 2.0]), ""]
lines += [row(r) for r in companion]
lines += ["", row([root]), "3 3 Y2"]
with open("group_companion.expected", "w") as out:
    out.write("\n".join(lines) + "\n")
