#!/usr/bin/python3
"""Hostile programs for the estimation, time-series and graph instructions, REPORT, COPY
and the DEDIT family.

Writes programs that call each instruction with arguments meant to break it (all-missing
series, one entry, empty ranges and ranges before entry 1, constant and overflowing series,
huge, zero, negative and not-a-number option values, singular and missing-valued matrices,
options and arguments of the wrong type) and runs each through "quob -run" under a time and a memory limit. A run
fails when it ends on a signal, runs past the time limit, ends on an internal fault (status
2), or prints a convergence line beside a log likelihood that is missing or infinite.

The programs come from a fixed seed: the same seed and count give the same programs on any
machine. Each failure is reported with the program that caused it. Failures that match a
line of the expected-failures file (a regular expression, searched for in
"KIND INSTRUCTION | line | line ...", the program's lines after its title) are reported as
known and do not fail the run.

Usage: hostile_programs.py QUOB [--count N] [--seed S] [--expected FILE] [--keep DIR]
       [--timeout SECONDS] [--memory-mb MB] [--only INSTRUCTION] [--print N]
Exit status: 0 when every failure is known, 1 otherwise.
"""
import argparse
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

# ---------------------------------------------------------------------------------------
# Hostile values

LENGTHS = [1, 2, 3, 5, 12, 40, 200]
BIG_INTS = ["-1", "0", "1", "2", "1000000", "2147483647", "-2147483648"]
BIG_REALS = ["0.0", "-1.0", "1E-300", "1E300", "-1E300", "%NA", "1E308*10"]
SMALL_INTS = ["0", "1", "2", "3", "-1"]


def series_expression(rng, kind):
    """The right side of SET for a series of the kind."""
    return {
        "normal": "%RAN(1.0)",
        "missing": "%NA",
        "constant": "3.0",
        "zero": "0.0",
        "huge": "1E300*%RAN(1.0)",
        "overflow": "1E308*(T+10)",
        "tiny": "1E-300*%RAN(1.0)",
        "holes": "%IF(%MOD(T,2)==0, %NA, %RAN(1.0))",
        "trend": "T",
        "negative": "-T*1E10",
    }[kind]


SERIES_KINDS = ["normal", "missing", "constant", "zero", "huge", "overflow", "tiny", "holes",
                "trend", "negative"]

MATRICES = {
    "good2": "||2.0,0.5|0.5,1.0||",
    "singular2": "||1.0,1.0|1.0,1.0||",
    "missing2": "||%NA,1.0|1.0,1.0||",
    "zero2": "||0.0,0.0|0.0,0.0||",
    "negative2": "||-1.0,0.0|0.0,-1.0||",
    "huge2": "||1E308,1E308|1E308,1E308||",
    "one1": "||1.0||",
    "good3": "||1.0,0.3,-0.2|0.3,0.8,0.25|-0.2,0.25,1.3||",
}


def pick(rng, values):
    return values[rng.randrange(len(values))]


def some_range(rng, n):
    """A range for the instruction: none, whole, one entry, empty, before entry 1, past the
    end."""
    return pick(rng, ["", "", "1 %d" % n, "%d %d" % (n, n), "%d %d" % (n, max(n - 1, 0)),
                      "-3 %d" % n, "0 %d" % n, "1 %d" % (n + 5), "2 1", "-10 -2"])


def options(rng, table):
    """A few options of the table, each with one of its values."""
    chosen = [name for name in table if rng.random() < 0.3]
    return ",".join("%s=%s" % (name, pick(rng, table[name])) if table[name] else name for name in chosen)


def call(word, opts):
    return "%s(%s)" % (word, opts) if opts else word


# ---------------------------------------------------------------------------------------
# The instructions: each returns the lines that call it (the data are set before).

ITERS = {"ITERS": BIG_INTS, "CVCRIT": BIG_REALS}


def linreg(rng, n):
    opts = options(rng, {"ROBUST": None, "LAGS": BIG_INTS, "DFC": BIG_INTS, "WEIGHT": ["X2", "%NA", "-1.0"],
                         "SMPL": ["X1>0", "T<0"], "NOPRINT": None})
    dep = pick(rng, ["Y", "Y", "Y", "M", "\"Y\""])
    return ["%s %s %s" % (call("LINREG", opts), dep, some_range(rng, n)), "# CONSTANT X1 X2"]


def stwise(rng, n):
    opts = options(rng, {"METHOD": ["FORWARD", "BACKWARD", "GTOS", "STEPWISE"], "FORCE": SMALL_INTS + ["100"],
                         "SLENTER": BIG_REALS, "SLSTAY": BIG_REALS})
    return ["%s Y %s" % (call("STWISE", opts), some_range(rng, n)), "# CONSTANT X1 X2"]


def rls(rng, n):
    opts = options(rng, {"CONSTRUCT": BIG_INTS, "DISCOUNT": BIG_REALS, "CSUM": ["CS"], "LIKELIHOOD": ["LK"],
                         "ORDER": ["X1", "X2"]})
    return ["%s Y %s RR" % (call("RLS", opts), some_range(rng, n) or "/"), "# CONSTANT X1 X2"]


def sweep(rng, n):
    opts = options(rng, {"GROUP": ["G", "X1"], "VARIANCES": ["HETERO", "HOMO"], "AVERAGE": ["SIMPLE"]})
    return [call("SWEEP", opts) + (" " + some_range(rng, n)).rstrip(), "# Y X2", "# CONSTANT X1"]


def binary(word):
    def make(rng, n):
        opts = options(rng, dict(ITERS, INITIAL=["||0.0,1E300||", "||%NA,0.0||", "||1.0||"], ROBUST=None))
        return ["%s %s %s" % (call(word, opts), pick(rng, ["YB", "Y", "ONES"]), some_range(rng, n)),
                "# CONSTANT X1"]
    return make


def ddv(rng, n):
    opts = options(rng, dict(ITERS, TYPE=["BINARY", "ORDERED", "MULTINOMIAL", "COUNT", "CONDITIONAL"],
                             DIST=["PROBIT", "LOGIT", "EXTREME"], INDIV=["G"], ROBUST=None))
    return ["%s %s %s" % (call("DDV", opts), pick(rng, ["YB", "YC", "Y"]), some_range(rng, n)), "# CONSTANT X1"]


def ldv(rng, n):
    opts = options(rng, dict(ITERS, CENSOR=["LOWER", "UPPER", "BOTH"], TRUNCATE=["LOWER", "UPPER", "BOTH"],
                             LOWER=BIG_REALS + ["X1"], UPPER=BIG_REALS + ["X2"], INTERVAL=None,
                             SIGMA=BIG_REALS))
    return ["%s Y %s" % (call("LDV", opts), some_range(rng, n)), "# CONSTANT X1"]


def nlls(rng, n):
    start = pick(rng, ["0.0", "1.0", "1E300", "%NA", "-1E10"])
    opts = options(rng, dict(ITERS, ROBUST=None, METHOD=["GAUSS", "SIMPLEX", "GENETIC"]))
    return ["COMPUTE B1 = %s, B2 = %s" % (start, start), "NONLIN B1 B2",
            "FRML F Y = B1*EXP(B2*X1)",
            "%s %s" % (call("NLLS", "FRML=F" + ("," + opts if opts else "")), ("Y " + some_range(rng, n)).strip())]


def nlsystem(rng, n):
    opts = options(rng, dict(ITERS, INSTRUMENTS=None, NOSIGMA=None))
    return ["COMPUTE A1 = 0.0, B1 = 0.0, A2 = 0.0, B2 = 0.0", "NONLIN A1 B1 A2 B2",
            "FRML F1 Y = A1 + B1*X1", "FRML F2 X2 = A2 + B2*X1",
            "%s %s F1 F2" % (call("NLSYSTEM", opts), some_range(rng, n) or "/")]


def ar1(rng, n):
    opts = options(rng, {"METHOD": ["CORC", "HILU", "MAXL", "SEARCH", "PW"], "RHO": BIG_REALS + ["0.999999"],
                         "SMPL": ["T <> 3"]})
    return ["%s Y %s" % (call("AR1", opts), some_range(rng, n)), "# CONSTANT X1"]


def maximize(rng, n):
    opts = options(rng, dict(ITERS, METHOD=["BFGS", "BHHH", "SIMPLEX", "GENETIC", "ANNEALING"],
                             PMETHOD=["SIMPLEX"], PITERS=BIG_INTS))
    start = pick(rng, ["1.0", "0.0", "-1.0", "%NA", "1E300"])
    return ["COMPUTE MU = 0.0, S2 = %s" % start, "NONLIN MU S2",
            "FRML LL = -0.5*LOG(S2) - 0.5*(Y - MU)^2/S2",
            "%s LL %s" % (call("MAXIMIZE", opts), some_range(rng, n))]


def find(rng, n):
    opts = options(rng, dict(ITERS, METHOD=["SIMPLEX", "BFGS", "GENETIC", "ANNEALING"]))
    kind = pick(rng, ["MIN", "MAX", "ROOT"])
    target = pick(rng, ["(A - Y(1))^2", "LOG(A)", "A/0.0", "%NA", "EXP(A*1E10)"])
    return ["COMPUTE A = %s" % pick(rng, ["1.0", "%NA", "1E300"]), "NONLIN A",
            "%s %s %s" % (call("FIND", opts), kind, target), "END"]


def sur(rng, n):
    opts = options(rng, dict(ITERS, INSTRUMENTS=None, CV=["M", "SING"], NOSIGMA=None))
    return ["EQUATION E1 Y", "# CONSTANT X1", "EQUATION E2 X2", "# CONSTANT X1",
            "INSTRUMENTS CONSTANT X1",
            "%s 2 %s" % (call("SUR", opts), some_range(rng, n)), "# E1", "# E2"]


def pregress(rng, n):
    opts = options(rng, {"METHOD": ["FIXED", "RANDOM", "FIRST", "BETWEEN", "SUR"],
                         "VCOMP": ["WK", "GRE", "SA"], "EFFECTS": ["INDIV", "TIME", "BOTH"]})
    return ["%s Y %s" % (call("PREGRESS", opts), pick(rng, ["", "1//1 1//2", "2//1 1//1"])), "# CONSTANT X1"]


def pls(rng, n):
    opts = options(rng, dict(ITERS, PENALTY=["L1", "L2"], LAMBDA=BIG_REALS, PW=["M", "EMPTY"]))
    return ["%s Y %s R" % (call("PLS", opts), some_range(rng, n) or "/"), "# CONSTANT X1 X2"]


def rreg(rng, n):
    opts = options(rng, {"ITERS": BIG_INTS, "METHOD": ["LAD", "HUBER", "BISQUARE"], "QUANTILE": BIG_REALS + ["0.5"]})
    return ["%s Y %s" % (call("RREG", opts), some_range(rng, n)), "# CONSTANT X1"]


def lqprog(rng, n):
    a = pick(rng, list(MATRICES))
    b = pick(rng, ["||1.0,1.0||", "||%NA,1.0||", "||1E308,-1E308||", "||1.0||"])
    c = pick(rng, ["||1.0,1.0||", "||-1.0,-1.0||", "||%NA,0.0||", "||1.0||"])
    opts = options(rng, {"EQUALITIES": SMALL_INTS + ["100"], "GE": SMALL_INTS + ["100"],
                         "NNE": SMALL_INTS, "ITERATIONS": BIG_INTS, "FEASIBLE": None})
    q = " QQ" if rng.random() < 0.5 else ""
    return ["DECLARE VECTOR XX", "COMPUTE AA = %s, BB = %s, CC = %s, QQ = %s" % (MATRICES[a], b, c,
                                                                             MATRICES[pick(rng, list(MATRICES))]),
            "%s XX CC AA BB%s" % (call("LQPROG", opts), q)]


def npreg(rng, n):
    opts = options(rng, {"TYPE": ["GAUSSIAN", "EPANECHNIKOV"], "METHOD": ["LOW", "NN"], "BANDWIDTH": BIG_REALS,
                         "FRACTION": BIG_REALS + ["0.5"], "MAX": BIG_INTS, "SMOOTHING": BIG_REALS})
    return ["%s Y X1 %s GRID FIT" % (call("NPREG", opts), some_range(rng, n) or "/")]


def boxjenk(rng, n):
    opts = options(rng, dict(ITERS, AR=BIG_INTS, MA=BIG_INTS, DIFFS=BIG_INTS, SDIFFS=SMALL_INTS,
                             SAR=SMALL_INTS, SMA=SMALL_INTS, MAXL=None, CONSTANT=None, OUTLIER=["AO", "LS"]))
    return ["%s Y %s" % (call("BOXJENK", opts), some_range(rng, n))]


def garch(rng, n):
    opts = options(rng, dict(ITERS, P=BIG_INTS, Q=BIG_INTS, DIST=["T", "GED", "NORMAL"], SHAPE=BIG_REALS,
                             ASYMMETRIC=None, I=["DRIFT", "NODRIFT"], METHOD=["BFGS", "BHHH", "SIMPLEX"],
                             ANA=None))
    return ["%s %s Y" % (call("GARCH", opts), some_range(rng, n) or "/")]


def garch_mv(rng, n):
    opts = options(rng, dict(ITERS, MV=["DVE", "BEKK", "DIAGONAL", "CC", "DCC", "TBEKK", "DBEKK"],
                             DIST=["T", "NORMAL"], SHAPE=BIG_REALS, ASYMMETRIC=None))
    if "MV=" not in opts:
        opts = "MV=DCC" + ("," + opts if opts else "")
    return ["%s %s Y X1" % (call("GARCH", opts), some_range(rng, n) or "/")]


def dlm(rng, n):
    opts = options(rng, {"SV": BIG_REALS, "SW": BIG_REALS, "EXACT": None, "PRESAMPLE": ["ERGODIC", "DIFFUSE"],
                         "TYPE": ["FILTER", "SMOOTHED", "SIMULATE"], "METHOD": ["BFGS", "SIMPLEX"]})
    base = "A=%s,C=1.0,Y=Y" % pick(rng, ["1.0", "%NA", "1E300", "M"])
    return ["DECLARE SERIES[VECT] XF", "DECLARE SERIES[SYMM] PF",
            "%s %s XF PF" % (call("DLM", base + ("," + opts if opts else "")), some_range(rng, n) or "1 %d" % n)]


def cvmodel(rng, n):
    s = pick(rng, list(MATRICES))
    opts = options(rng, dict(ITERS, OBS=BIG_INTS, METHOD=["BFGS", "SIMPLEX", "GENETIC"]))
    if "OBS=" not in opts:
        opts = "OBS=%d" % n + ("," + opts if opts else "")
    return ["COMPUTE A21 = %s" % pick(rng, ["0.0", "%NA", "1E300"]), "NONLIN A21",
            "COMPUTE SS = %s" % MATRICES[s],
            "%s SS ||1.0,0.0|A21,1.0||" % call("CVMODEL", opts)]


def system_lines(rng):
    return ["DECLARE SYMMETRIC KV", "SYSTEM 1 TO 2", "VARIABLES Y X1", "LAGS 1 TO %s" % pick(rng, SMALL_INTS + ["50"]),
            "DET CONSTANT", "KFSET KV", "END(SYSTEM)"]


def estimate(rng, n):
    opts = options(rng, {"NOPRINT": None, "COEFFS": ["BE"], "SIGMA": None, "DFC": BIG_INTS})
    return system_lines(rng) + ["%s %s" % (call("ESTIMATE", opts), some_range(rng, n))]


def kalman(rng, n):
    opts = options(rng, {"DROP": BIG_INTS, "BACKWARDS": None, "TEMP": None, "COEFFS": ["CF"]})
    return system_lines(rng) + ["ESTIMATE(NOPRINT) 1 %d" % max(n // 2, 1), call("KALMAN", opts)]


def equation_lines(rng):
    return ["BOXJENK(AR=%s, DEFINE=EQ, NOPRINT) Y" % pick(rng, ["1", "2"])]


def forecast(rng, n):
    opts = "STEPS=%s," % pick(rng, BIG_INTS) + options(rng, {"FROM": ["%d" % (n + 1), "-5", "0", "1"],
                                                              "STDERRS": ["SE"], "ITERS": BIG_INTS})
    return equation_lines(rng) + ["%s 1" % call("FORECAST", opts.rstrip(",")), "# EQ FC"]


def simulate(rng, n):
    opts = "STEPS=%s," % pick(rng, BIG_INTS) + options(rng, {"FROM": ["%d" % (n + 1), "-5", "0"],
                                                              "CV": ["M", "SING", "EMPTY"]})
    return equation_lines(rng) + ["%s 1" % call("SIMULATE", opts.rstrip(",")), "# EQ S1"]


def theil(rng, n):
    opts = "STEPS=%s," % pick(rng, BIG_INTS) + options(rng, {"TO": ["%d" % n, "-1", "0", "1000000"]})
    return equation_lines(rng) + ["GROUP MG EQ", call("THEIL", "SET,MODEL=MG," + opts.rstrip(",")),
                                  "THEIL %s" % pick(rng, ["1", "%d" % n, "-1", "0", "%d" % (n + 10)]),
                                  "THEIL(DUM)"]


def filter_(rng, n):
    opts = options(rng, {"TYPE": ["CENTERED", "FLAT", "LAGGING", "HP", "HPDETREND", "SPENCER"],
                         "WIDTH": BIG_INTS, "EXTEND": ["RESCALE", "ZEROS", "REPEAT"], "TRUNCATE": None,
                         "WEIGHTS": ["WV", "EMPTY"], "REMOVE": ["MEAN", "SEASONAL", "TREND"], "TUNING": BIG_REALS})
    return ["%s Y %s FY" % (call("FILTER", opts), some_range(rng, n) or "/")]


def x11(rng, n):
    opts = options(rng, {"MODE": ["MULT", "ADD", "LOGADD", "PSEUDOADD"], "LEADS": BIG_INTS,
                         "EASTER": BIG_INTS, "PRINT": ["SHORT", "LONG"]})
    return ["%s Y %s SA FAC" % (call("X11", opts), some_range(rng, n) or "/")]


def boot(rng, n):
    opts = options(rng, {"BLOCK": BIG_INTS, "METHOD": ["STATIONARY", "CIRCULAR", "OVERLAP", "NOOVERLAP"],
                         "NOREPLACE": None, "PANEL": None})
    return ["%s IDX %s %s" % (call("BOOT", opts), some_range(rng, n) or "1 %d" % n,
                              pick(rng, ["", "1 %d" % n, "5 1", "-1 3", "1 1000000"]))]


def eigen(rng, n):
    s = pick(rng, list(MATRICES))
    opts = options(rng, {"GENERAL": ["BB"], "SCALE": None, "CVALUES": ["CV"], "CVECTORS": ["CE"]})
    return ["DECLARE SYMMETRIC SS", "COMPUTE SS = %s, BB = %s" % (MATRICES[s], MATRICES[pick(rng, list(MATRICES))]),
            "%s SS LAM VEC" % call("EIGEN", opts)]


def qz(rng, n):
    a, b = pick(rng, list(MATRICES)), pick(rng, list(MATRICES))
    opts = options(rng, {"BLOCK": ["BELOW", "ABOVE"], "Q": ["QQ"], "Z": ["ZZ"], "SIZE": ["SZ"], "CVALUES": ["CV"]})
    return ["COMPUTE QA = %s, QB = %s" % (MATRICES[a], MATRICES[b]), "%s QA QB" % call("QZ", opts)]


# ---------------------------------------------------------------------------------------
# Graphs, reports, COPY and the DEDIT family: every option (by its three-letter key) with a
# hostile value of any kind: huge, negative, not a number, infinite, or of the wrong type.

# The kind of each option's value, as the statement reader takes it: r a real, i an integer
# (or a choice by its number), s a string, a an array of reals, t a vector of strings, b a
# switch. A value of another kind (a type error) is given one time in ten.
OPTION_KINDS = {
    "GRAPH": {"WIN": "s", "HEA": "s", "SUB": "s", "FOO": "s", "HLA": "s", "VLA": "s", "PAT": "i", "STY": "i", "KEY": "i", "KLA": "t", "KHE": "r", "KWI": "r", "MAX": "r", "MIN": "r", "SCA": "i", "EXT": "i", "AXI": "i", "SHA": "r", "GRI": "r", "NUM": "i", "TIC": "i", "XLA": "t", "OMA": "r", "OMI": "r", "OVC": "i", "OVL": "s", "OVS": "i", "LOG": "r", "BOX": "i", "VGR": "r", "FRA": "i", "ROW": "i", "COL": "i", "HEI": "r", "WID": "r", "SYM": "b", "VTI": "i"},
    "SCATTER": {"WIN": "s", "HEA": "s", "SUB": "s", "FOO": "s", "HLA": "s", "VLA": "s", "PAT": "i", "STY": "i", "KEY": "i", "KLA": "t", "KHE": "r", "KWI": "r", "EXT": "i", "AXI": "i", "XLA": "t", "OMA": "r", "OMI": "r", "OVC": "i", "OVL": "s", "OVS": "i", "BOX": "i", "VGR": "r", "FRA": "i", "ROW": "i", "COL": "i", "HEI": "r", "WID": "r", "SYM": "b", "VTI": "i", "HTI": "i", "VMA": "r", "VMI": "r", "HMA": "r", "HMI": "r", "VSC": "i", "HSC": "i", "HLO": "r", "VLO": "r", "HPI": "s", "VPI": "s", "HGR": "r", "HSH": "r", "VSH": "r", "LIN": "r", "FUN": "b", "SOR": "i", "X": "r", "Y": "r"},
    "GCONTOUR": {"HEA": "s", "NUM": "i", "CON": "r", "VMA": "r", "VMI": "r", "HMA": "r", "HMI": "r", "AXI": "i", "EXT": "i", "VSC": "i", "HSC": "i", "VTI": "i", "HTI": "i", "XLA": "t", "HLO": "r", "VLO": "r", "HPI": "s", "VPI": "s", "HGR": "r", "VGR": "r", "HSH": "r", "VSH": "r", "BOX": "i", "LIN": "r", "FRA": "i", "ROW": "i", "COL": "i", "HEI": "r", "WID": "r"},
    "GBOX": {"HEA": "s", "MAX": "r", "MIN": "r", "SCA": "i", "EXT": "i", "AXI": "i", "VTI": "i", "LOG": "r", "VGR": "r", "FRA": "i", "GRO": "r", "LAB": "t", "ROW": "i", "COL": "i", "HEI": "r", "WID": "r"},
    "SPGRAPH": {"VFI": "i", "HFI": "i", "HEA": "s", "XLA": "t", "YLA": "t", "XPO": "i", "YPO": "i", "SAM": "i", "ROW": "i", "COL": "i", "FIL": "i", "HEI": "r", "WID": "r", "KEY": "i", "KLA": "t", "KHE": "r", "KWI": "r", "STY": "i"},
    "GRPARM": {"HEI": "r", "WID": "r", "BAC": "i", "GRI": "i", "SHA": "i", "POR": "i", "PAT": "i", "CML": "t", "SML": "t", "LML": "t", "DEF": "s", "QGF": "i"},
    "GRTEXT": {"ALI": "i", "VAL": "i", "SIZ": "i", "FON": "s", "ENT": "i", "X": "r", "Y": "r", "POS": "i", "BOX": "i", "DIR": "r", "TRA": "i"},
    "REPORT": {"HLA": "t", "VLA": "t", "PIC": "s", "WID": "i", "ROW": "i", "COL": "i", "STR": "s", "ATR": "i", "ATC": "i", "TOR": "i", "TOC": "i", "EXT": "i", "ARR": "i", "SPE": "i", "PAR": "i", "FIL": "i", "SPA": "i", "ALI": "i", "TAG": "i", "HLI": "i", "FOR": "r", "BYC": "i", "USE": "b", "TIT": "s", "SUF": "s", "PRE": "s"},
    "GSAVE": {"FOO": "b", "HEA": "b", "PAT": "b"},
    "STORE": {"ORG": "i", "VER": "b"},
    "CATALOG": {"FUL": "b", "LIK": "s"},
    "PRTDATA": {"ORG": "i", "PIC": "s", "VER": "b", "LIK": "s"},
    "COPY": {"ORG": "i", "DAT": "i", "ACR": "i", "HEA": "i", "VER": "i", "PIC": "s", "SMP": "r", "SER": "s", "DFO": "b"},
}

HOSTILE_VALUES = {
    "r": BIG_REALS + BIG_INTS + ["0.0/0.0", "1E9", "-1E9"],
    "i": BIG_INTS + ["100000000", "1000000000", "-100000000"],
    "s": ["\"\"", "\"TEXT\"", "\"%s\"" % ("W" * 300), "\"%s\"", "\"1E308\""],
    "a": ["||1.0,%NA||", "||1E308,-1E308||", "EMPTY", "||0.0||", "M", "WV"],
    "t": ["LABELS", "NOLABELS"],
    "b": [None],
}
WRONG_TYPE = ["\"TEXT\"", "Y", "||1.0,%NA||", "M", "1E300", "0.0/0.0", "2147483647"]


def hostile_options(rng, instruction, keys=None, rate=0.12):
    """A few of the instruction's options (keys, default all), each with a hostile value of
    its kind."""
    kinds = OPTION_KINDS.get(instruction, {})
    chosen = [key for key in (keys if keys is not None else list(kinds)) if key in kinds and rng.random() < rate]
    words = []
    for key in chosen:
        value = pick(rng, WRONG_TYPE) if rng.random() < 0.1 else pick(rng, HOSTILE_VALUES[kinds[key]])
        words.append(key if value is None else "%s=%s" % (key, value))
    return ",".join(words)


def graph(rng, n):
    opts = hostile_options(rng, "GRAPH")
    return [call("GRAPH", opts) + " " + pick(rng, ["1", "2", "0", "-1", "1000000"]),
            "# Y %s" % some_range(rng, n), "# X1"]


def scatter(rng, n):
    return [call("SCATTER", hostile_options(rng, "SCATTER")) + " " + pick(rng, ["1", "2", "0", "-5"]),
            "# X1 Y %s" % some_range(rng, n), "# X2 Y"]


def gcontour(rng, n):
    opts = hostile_options(rng, "GCONTOUR")
    grid = pick(rng, ["X=GX,Y=GY,F=GF", "X=GX,Y=GY,F=GF", "X=GX,Y=EMPTY,F=GF", "X=M,Y=M,F=M"])
    return ["DECLARE VECTOR GX(3) GY(3)", "DECLARE RECTANGULAR GF(3,3)",
            "COMPUTE GX = ||1.0,2.0,3.0||, GY = ||1.0,%s,3.0||" % pick(rng, ["2.0", "%NA", "1E308", "2.0"]),
            "COMPUTE GF = ||1.0,2.0,3.0|4.0,%s,6.0|7.0,8.0,10.0||" % pick(rng, ["5.0", "%NA", "1E308*10"]),
            call("GCONTOUR", grid + ("," + opts if opts else ""))]


def gbox(rng, n):
    return [call("GBOX", hostile_options(rng, "GBOX")) + " " + pick(rng, ["1", "2", "0"]), "# Y %s" % some_range(rng, n),
            "# X1"]


def spgraph(rng, n):
    lines = [call("SPGRAPH", hostile_options(rng, "SPGRAPH", rate=0.3))]
    for _ in range(pick(rng, [0, 1, 2])):
        lines += [call("GRAPH", hostile_options(rng, "GRAPH", ["ROW", "COL", "VTI", "HEA"], 0.5)) + " 1", "# Y"]
    if rng.random() < 0.8:
        lines.append("SPGRAPH(DONE)")
    return lines


def grparm(rng, n):
    return [call("GRPARM", hostile_options(rng, "GRPARM", rate=0.4)), "GRAPH 1", "# Y"]


def grtext(rng, n):
    return ["SPGRAPH", "GRAPH 1", "# Y", call("GRTEXT", hostile_options(rng, "GRTEXT", rate=0.4)) + " \"text\"",
            "SPGRAPH(DONE)"]


def gsave(rng, n):
    fmt = pick(rng, ["PNG", "JPG", "GIF", "EPS", "WMF", "QGF", "QGFZ", "TEXT", "Y", "%NA"])
    name = pick(rng, ["\"g*.%s\"" % fmt.lower(), "\"g*\"", "\"\"", "\"*\"", "\"%s\"" % ("x" * 300), "Y"])
    extra = hostile_options(rng, "GSAVE", rate=0.3)
    return [call("GSAVE", "FOR=%s" % fmt + ("," + extra if extra else "")) + " " + name, "GRAPH 1", "# Y"]


def report(rng, n):
    lines = ["REPORT(ACTION=DEFINE%s)" % ("," + hostile_options(rng, "REPORT", ["HLA", "VLA", "USE", "TIT"], 0.3)
                                          if rng.random() < 0.5 else "")]
    for _ in range(pick(rng, [1, 2, 3])):
        lines.append(call("REPORT", hostile_options(rng, "REPORT", rate=0.2)) + " " +
                     pick(rng, ["1 2 3", "Y(1)", "\"text\"", "M", "%NA 1E308", ""]))
    action = pick(rng, ["SHOW", "FORMAT", "SORT"])
    if action == "SHOW" and rng.random() < 0.5:
        lines += ["OPEN COPY rep.out", "REPORT(ACTION=SHOW,FOR=%s)" % pick(rng, ["HTML", "RTF", "TEX", "XML", "CSV",
                                                                                   "XLSX", "Y", "%NA"])]
    else:
        lines.append("REPORT(ACTION=%s,%s)" % (action, hostile_options(rng, "REPORT", rate=0.2) or "NOPRINT"))
    return lines


COPY_FORMATS = ["FREE", "CSV", "PRN", "XLS", "XLSX", "WKS", "DIF", "DBF", "PORTABLE", "HTML", "TEX", "QUO",
                "\"(F10.2)\"", "\"(I2)\"", "TEXT", "%NA"]


def copy(rng, n):
    opts = hostile_options(rng, "COPY", rate=0.3)
    return ["OPEN COPY copy.out", call("COPY", "FOR=%s" % pick(rng, COPY_FORMATS) + ("," + opts if opts else "")) +
            " %s Y X1 %s" % (some_range(rng, n) or "/", pick(rng, ["", "IDX", "M", "\"Y\""])), "CLOSE COPY"]


def dedit(rng, n):
    lines = [call("DEDIT", pick(rng, ["NEW", "NEW", "", "NEW,VERBOSE"])) + " work.quo",
             call("STORE", hostile_options(rng, "STORE", rate=0.5)) + " Y X1",
             call("INCLUDE", "") + " " + pick(rng, ["X2", "Y", "M", "NOSUCH"])]
    step = pick(rng, ["RENAME", "DELETE", "CATALOG", "PRTDATA", "UPDATE", "SAVE"])
    if step == "RENAME":
        lines.append("RENAME %s %s" % (pick(rng, ["Y", "NOSUCH", "%NA"]), pick(rng, ["Z", "Y", "\"\"", "X" * 40])))
    elif step == "DELETE":
        lines.append("DELETE %s" % pick(rng, ["Y", "NOSUCH", "*"]))
    elif step == "CATALOG":
        lines.append(call("CATALOG", hostile_options(rng, "CATALOG", rate=0.5)))
    elif step == "PRTDATA":
        lines += ["OPEN COPY prt.out", call("PRTDATA", "FOR=%s,UNI=COPY" % pick(rng, COPY_FORMATS) +
                                             ("," + hostile_options(rng, "PRTDATA", rate=0.4)).rstrip(","))]
    elif step == "UPDATE":
        lines.append("UPDATE Y %s" % pick(rng, ["1 3 %NA 1E308", "-5 1", "1000000 2", "1 1E9"]))
    else:
        lines.append("SAVE")
    lines.append(pick(rng, ["QUIT", "SAVE", ""]))
    return lines


INSTRUCTIONS = {
    "LINREG": linreg, "STWISE": stwise, "RLS": rls, "SWEEP": sweep, "PRB": binary("PRB"), "LGT": binary("LGT"),
    "DDV": ddv, "LDV": ldv, "NLLS": nlls, "NLSYSTEM": nlsystem, "AR1": ar1, "MAXIMIZE": maximize, "FIND": find,
    "SUR": sur, "PREGRESS": pregress, "PLS": pls, "RREG": rreg, "LQPROG": lqprog, "NPREG": npreg,
    "BOXJENK": boxjenk, "GARCH": garch, "GARCH-MV": garch_mv, "DLM": dlm, "CVMODEL": cvmodel, "KALMAN": kalman,
    "ESTIMATE": estimate, "FORECAST": forecast, "SIMULATE": simulate, "THEIL": theil, "FILTER": filter_,
    "X11": x11, "BOOT": boot, "EIGEN": eigen, "QZ": qz,
    "GRAPH": graph, "SCATTER": scatter, "GCONTOUR": gcontour, "GBOX": gbox, "SPGRAPH": spgraph, "GRPARM": grparm,
    "GRTEXT": grtext, "GSAVE": gsave, "REPORT": report, "COPY": copy, "DEDIT": dedit,
}


def program(rng, name):
    """The text of one program calling the instruction."""
    n = pick(rng, LENGTHS)
    # Half the programs have well-behaved data, so that the options' hostility is reached.
    kind_y = pick(rng, SERIES_KINDS) if rng.random() < 0.5 else "normal"
    kind_x = pick(rng, SERIES_KINDS) if rng.random() < 0.5 else "normal"
    lines = ["* hostile %s: Y %s, X %s, %d entries" % (name, kind_y, kind_x, n)]
    if name == "PREGRESS":
        lines += ["CALENDAR(PANEL=%d)" % max(n // 4, 1), "ALLOCATE %d//%d" % (4, max(n // 4, 1))]
    elif name == "X11":
        lines += ["CALENDAR(M) 2000:1", "ALLOCATE %d" % n]
    else:
        lines += ["ALLOCATE %d" % n]
    lines += ["SEED %d" % rng.randrange(1, 1000),
              "SET Y = %s" % series_expression(rng, kind_y),
              "SET X1 = %s" % series_expression(rng, kind_x),
              "SET X2 = %s" % series_expression(rng, pick(rng, SERIES_KINDS)),
              "SET YB = %IF(Y > 0, 1, 0)", "SET YC = %IF(Y > 0, 2, %IF(Y < -0.5, 0, 1))", "SET ONES = 1",
              "SET G = %MOD(T, 3)", "DECLARE SERIES[INTEGER] IDX",
              "DECLARE SYMMETRIC SING(2,2)", "COMPUTE SING = %s" % MATRICES["singular2"],
              "DECLARE VECTOR EMPTY WV", "COMPUTE WV = ||0.25, %s, 0.25||" % pick(rng, ["0.5", "%NA", "-1.0", "1E300"]),
              "COMPUTE M = %s" % MATRICES[pick(rng, list(MATRICES))],
              "DECLARE VECTOR[STRING] LABELS(2) NOLABELS",
              "COMPUTE LABELS(1) = \"a\", LABELS(2) = \"%s\"" % pick(rng, ["b", "W" * 300, ""])]
    lines += INSTRUCTIONS[name](rng, n)
    lines += ["DISPLAY \"done\""]
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------
# Running and judging

CONVERGENCE = re.compile(r"Convergence in")
LIKELIHOOD = re.compile(r"^\s*Log Likelihood\b.*\s(\S+)\s*$")


def finite(text):
    try:
        value = float(text)
    except ValueError:
        return False
    return value == value and abs(value) != float("inf")


def judge(status, out_text, timed_out):
    """The kind of failure, or None."""
    if timed_out:
        return "hang"
    if status < 0 or status > 128:
        return "signal %d" % (-status if status < 0 else status - 128)
    if status not in (0, 1):
        return "internal fault (status %d)" % status
    lines = out_text.splitlines()
    for i, line in enumerate(lines):
        if not CONVERGENCE.search(line):
            continue
        for near in lines[max(0, i - 15):i + 25]:
            m = LIKELIHOOD.match(near)
            if m and not finite(m.group(1)):
                return "convergence beside a log likelihood of %s" % m.group(1)
    return None


def limits(memory_mb):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (memory_mb << 20, memory_mb << 20))
        resource.setrlimit(resource.RLIMIT_FSIZE, (64 << 20, 64 << 20))
        os.setsid()
    return apply


def last_message(out_text):
    """The first error line of the output, for the statistics."""
    for line in out_text.splitlines():
        if line.startswith("## "):
            return line[3:60]
    return "done" if "done" in out_text else "(nothing)"


def run_one(quob, folder, text, timeout, memory_mb, stats=None):
    path = os.path.join(folder, "p.qpf")
    with open(path, "w") as f:
        f.write(text)
    out = os.path.join(folder, "p.out")
    if os.path.exists(out):
        os.remove(out)
    timed_out = False
    proc = subprocess.Popen([quob, "-run", "p.qpf"], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=limits(memory_mb))
    try:
        status = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(proc.pid, signal.SIGKILL)
        status = proc.wait()
    except BaseException:
        os.killpg(proc.pid, signal.SIGKILL)  # stopped from outside: the run ends with us
        proc.wait()
        raise
    out_text = ""
    if os.path.exists(out):
        with open(out, errors="replace") as f:
            out_text = f.read(1 << 20)
    if stats is not None:
        key = text.split()[2].rstrip(":") + " " + last_message(out_text)
        stats[key] = stats.get(key, 0) + 1
    return judge(status, out_text, timed_out)


def reduce(quob, folder, text, failure, timeout, memory_mb):
    """The program cut down, a line and then an option at a time, while it fails the same way."""
    def same(candidate):
        return run_one(quob, folder, candidate, timeout, memory_mb) == failure
    lines = text.splitlines()
    head, body = lines[:1], lines[1:]
    k = 0
    while k < len(body):
        trial = body[:k] + body[k + 1:]
        if same("\n".join(head + trial) + "\n"):
            body = trial
        else:
            k += 1
    for k, line in enumerate(body):
        m = re.match(r"^(\s*\w+)\((.*?)\)(.*)$", line)
        if not m:
            continue
        parts = m.group(2).split(",")
        j = 0
        while j < len(parts):
            trial = parts[:j] + parts[j + 1:]
            candidate = "%s(%s)%s" % (m.group(1), ",".join(trial), m.group(3)) if trial else m.group(1) + m.group(3)
            if same("\n".join(head + body[:k] + [candidate] + body[k + 1:]) + "\n"):
                parts = trial
                body[k] = candidate
            else:
                j += 1
    return "\n".join(head + body) + "\n"


def load_expected(path):
    patterns = []
    if path and os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    patterns.append(re.compile(line))
    return patterns


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("quob")
    parser.add_argument("--count", type=int, default=340, help="programs to run (default 340)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--expected", default=os.path.join(os.path.dirname(__file__), "hostile_expected_failures.txt"))
    parser.add_argument("--keep", help="folder that receives the program of each failure")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--memory-mb", type=int, default=4096)
    parser.add_argument("--only", help="only this instruction (a name of the table)")
    parser.add_argument("--print", type=int, metavar="N", help="print program N and run nothing")
    parser.add_argument("--stats", action="store_true", help="count how the programs end (first error or done)")
    parser.add_argument("--reduce", action="store_true", help="cut each new failure's program down before printing it")
    args = parser.parse_args()

    names = [args.only] if args.only else list(INSTRUCTIONS)
    rng = random.Random(args.seed)
    texts = []
    for k in range(args.count):
        name = names[k % len(names)]
        texts.append((name, program(rng, name)))
    if args.print is not None:
        sys.stdout.write(texts[args.print][1])
        return 0

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))  # so that the folder is removed
    expected = load_expected(args.expected)
    quob = os.path.abspath(args.quob)
    folder = tempfile.mkdtemp(prefix="quob_hostile_")
    new = known = 0
    stats = {} if args.stats else None
    try:
        for k, (name, text) in enumerate(texts):
            failure = run_one(quob, folder, text, args.timeout, args.memory_mb, stats)
            if failure is None:
                continue
            key = "%s %s | %s" % (failure, name, " | ".join(text.splitlines()[1:]))
            if any(p.search(key) for p in expected):
                known += 1
                print("KNOWN FAILURE (program %d): %s %s" % (k, failure, name))
                continue
            new += 1
            print("FAILURE (program %d): %s %s" % (k, failure, name))
            if args.reduce:
                text = reduce(quob, folder, text, failure, args.timeout, args.memory_mb)
            print(text)
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, "program_%d.qpf" % k), "w") as f:
                    f.write(text)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if stats is not None:
        for key, count in sorted(stats.items(), key=lambda item: -item[1]):
            print("%5d  %s" % (count, key))
    print("hostile programs: %d run, %d new failures, %d known" % (len(texts), new, known))
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
