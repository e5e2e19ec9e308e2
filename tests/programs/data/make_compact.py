# Writes pandas_compact.csv for compact_methods.qpf: the quarterly maximum, minimum, first
# and last of SALES in monthly.csv (see make_data.py) as pandas' resample computes them, one
# row per quarter without dates. Run with /usr/bin/python3 in this folder.
import pandas as pd

monthly = pd.read_csv("monthly.csv", index_col="DATE", parse_dates=True)["SALES"]
quarters = monthly.resample("QS")
frame = pd.DataFrame({"PMAX": quarters.max(), "PMIN": quarters.min(),
                      "PFIR": quarters.first(), "PLAS": quarters.last()})
frame.to_csv("pandas_compact.csv", index=False)
