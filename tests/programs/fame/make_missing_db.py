# Writes missing.db, a database of the fake FAME library holding FAME's missing-value codes
# of each object type beside ordinary values, and objects that are not series.
import math
import struct


def double_bits(x):
    return "%x" % struct.unpack("<Q", struct.pack("<d", x))[0]


def float_bits(x):
    return "%x" % struct.unpack("<I", struct.pack("<f", x))[0]


na_codes = [1.7014134571974606e38, 1.701415079790229e38, 1.7014167023829972e38]
# An annual object starts at the fake's date year * 1 + (period - 1).
lines = ["FAKECHLI 1"]
lines.append("OBJ PREC 1 5 203 1 4 2001")
lines.append("DES Precision values")
lines.append("VAL " + " ".join(double_bits(x) for x in [1.25] + na_codes + [math.nan, 6.5]))
lines.append("OBJ NUMB 1 1 203 1 4 2001")
lines.append("VAL " + " ".join(float_bits(x) for x in [0.5] + na_codes + [math.nan, 2.0]))
lines.append("OBJ BOOL 1 3 203 1 4 2001")
lines.append("VAL " + " ".join("%x" % b for b in [1, 253, 254, 255, 0, 1]))
lines.append("OBJ SCAL 2 1 0 1 4 0")
lines.append("VAL")
lines.append("OBJ NAMES 1 4 203 1 4 2001")
lines.append("VAL 0")
with open("missing.db", "w") as f:
    f.write("\n".join(lines) + "\n")
