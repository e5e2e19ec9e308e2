# Writes pform_layouts.csv: seeded inputs and, for each PFORM layout, the panel that numpy's
# reshapes give (-999 where the output has no value), 24 rows.
import numpy as np

rng = np.random.default_rng(33)
n_rows = 24
a, b, c = (np.round(rng.normal(size=n_rows) * 10, 3) for _ in range(3))
NA = -999.0


def pad(v):
    out = np.full(n_rows, NA)
    out[: len(v)] = v
    return out


# Stacking entries 1..6 of A, B, C: by individual (3 x 6) and by period (6 x 3).
stack_ind = pad(np.stack([a[:6], b[:6], c[:6]]).reshape(-1))
stack_tim = pad(np.stack([a[:6], b[:6], c[:6]], axis=1).reshape(-1))
# Transposition of entries 3..22 of A in blocks of 4: blocks 1..24 -> positions x blocks.
blocks = a.reshape(6, 4).copy()
blocks[0, :2] = NA  # entries 1 and 2 lie before the range
blocks[5, 2:] = NA  # entries 23 and 24 after it
trans = blocks.T.reshape(-1)
# Identifiers: 4 individuals (ids 7, 3, 9, 5) x 6 years (1990..1995) in shuffled order,
# three (individual, year) pairs absent.
ids = np.repeat([7.0, 3.0, 9.0, 5.0], 6)
years = np.tile(np.arange(1990.0, 1996.0), 4)
order = rng.permutation(n_rows)
ids, years, x = ids[order], years[order], a
keep = np.ones(n_rows, bool)
keep[[2, 11, 17]] = False
ident = np.full((4, 6), NA)
for i, t, v, k in zip(ids, years, x, keep):
    if k:
        ident[sorted([3, 5, 7, 9]).index(int(i)), int(t) - 1990] = v
ids_col = np.where(keep, ids, NA)
np.savetxt("pform_layouts.csv", np.column_stack([a, b, c, ids_col, years, stack_ind, stack_tim, trans,
                                                  ident.reshape(-1)]),
           delimiter=",", fmt="%.3f", header="A,B,C,IDS,YEARS,STACKI,STACKT,TRANS,IDENT", comments="")
