# Writes nist_univariate.qpf and its expected output from the certified values of the
# univariate reference datasets (the data files nist_*.csv are copies of their CSV forms).
# Run from this folder with /usr/bin/python3; argument: the folder of the certified files.
import json
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "../../../../shared/data/nist/univariate"
datasets = "Lew Lottery Mavro Michelso NumAcc1 NumAcc2 NumAcc3 NumAcc4 PiDigits".split()
sd_digits = {"NumAcc3": 9, "NumAcc4": 8}  # what the stored binary values allow
lines = [
    "* Means and standard deviations of the certified univariate datasets, counted in agreeing",
    "* digits: every mean to 13 digits, every standard deviation to 12 (NumAcc3 and NumAcc4 hold",
    "* values whose binary forms allow only about 9.5 and 8.3 digits of their deviation).",
    "* digits = -log10(|value - certified| / |certified|), 15 when they agree exactly.",
]
expected = []
for d in datasets:
    c = json.load(open("%s/%s.certified.json" % (folder, d)))
    n = int(c["n_observations"])
    m, s = c["mean"], c["standard_deviation"]
    lines += [
        "OPEN DATA nist_%s.csv" % d,
        "DATA(FORMAT=CSV,ORG=COL) 1 %d y" % n,
        "STATS(NOPRINT) y 1 %d" % n,
        "COMPUTE em = ABS(%%MEAN - (%s))/ABS(%s)" % (m, m),
        "COMPUTE es = ABS(SQRT(%%VARIANCE) - (%s))/ABS(%s)" % (s, s),
        "COMPUTE dm = %IF(em == 0.0, 15.0, -LOG(em)/LOG(10.0))",
        "COMPUTE ds = %IF(es == 0.0, 15.0, -LOG(es)/LOG(10.0))",
        'DISPLAY "%s" %%NOBS %%IF(dm>=13.0,1,0) %%IF(ds>=%d.0,1,0)' % (d, sd_digits.get(d, 12)),
        "CLEAR y",
    ]
    expected.append("%s %d 1 1" % (d, n))
open("nist_univariate.qpf", "w").write("\n".join(lines) + "\n")
open("nist_univariate.expected", "w").write("\n".join(expected) + "\n")
