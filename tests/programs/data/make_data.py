# Writes the data files of the programs in this folder:
#   monthly.csv           two monthly series, 2000:1 to 2001:12, with a date column
#   pandas_quarterly.csv  their quarterly sums as pandas' resample computes them, as the
#                         series PSALES and PCOST without dates (one row per quarter)
# Run with /usr/bin/python3 in this folder.
import numpy as np
import pandas as pd

rng = np.random.default_rng(20240611)
index = pd.date_range("2000-01-01", periods=24, freq="MS")
frame = pd.DataFrame({"SALES": np.round(rng.uniform(10, 100, 24), 2),
                      "COST": np.round(rng.uniform(1, 50, 24), 2)}, index=index)
frame.index.name = "DATE"
frame.to_csv("monthly.csv", date_format="%Y-%m-%d")
sums = frame.resample("QS").sum()
sums.columns = ["PSALES", "PCOST"]
sums.to_csv("pandas_quarterly.csv", index=False, float_format="%.6f")
