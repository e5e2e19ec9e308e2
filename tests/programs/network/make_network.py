# Reference values of network.qpf: back-propagation with per-weight adaptive rates as the
# network engine states it (logistic units, one update per epoch, kappa 0.1, phi 0.5,
# mu 0), written out directly in numpy, from given weights on the XOR data; then a
# second run resumed from the best weights of the first; then a run whose rates start
# below the lower bound (kappa 3e-9), one with momentum 0.3 and one updating after every
# observation. Run with /usr/bin/python3.
import numpy as np

x = np.array([[0, 0], [1, 0], [0, 1], [1, 1]], dtype=float)
y = np.array([0, 1, 1, 0], dtype=float)
I, H = 2, 2
start = np.array([0.1, -0.2, 0.3, -0.15, 0.25, 0.05, -0.5, 1.0, -1.0])
phi = 0.5
f = lambda s: np.where(s >= -700, 1 / (1 + np.exp(-s)), 0.0)

def forward(w, xt):
    h = np.array([f(w[0] + xt @ w[1:3]), f(w[3] + xt @ w[4:6])])
    return h, f(w[6] + h @ w[7:9])

def update(w, g, s, r, c, kappa, mu):
    for i in range(9):
        if s[i] * g[i] >= 0:
            if r[i] < 1e-8: r[i] /= phi
            elif r[i] <= 1000 and s[i] != 0: r[i] += kappa
            s[i] = g[i]; c[i] = mu * c[i] - (1 - mu) * r[i] * g[i]
        else:
            r[i] *= phi; c[i] = -c[i]; s[i] = 0
        w[i] += c[i]; g[i] = 0

def train(w, passes, kappa=0.1, mu=0.0, exact=False):
    w = w.copy()
    g = np.zeros(9); s = np.zeros(9); r = np.full(9, kappa); c = np.zeros(9)
    best, best_w = 1e6, w.copy()
    for epoch in range(passes):
        err = 0.0
        for t in range(4):
            h, out = forward(w, x[t])
            err += (out - y[t]) ** 2
            d = out * (1 - out) * (out - y[t])
            g[6] += d; g[7:9] += h * d
            hd = d * w[7:9] * h * (1 - h)
            for k in range(H):
                g[3 * k] += hd[k]; g[3 * k + 1:3 * k + 3] += x[t] * hd[k]
            if exact:
                update(w, g, s, r, c, kappa, mu)
        err /= 4
        if epoch == 0 or err < best:
            best, best_w = err, w.copy()
        if not exact:
            update(w, g, s, r, c, kappa, mu)
    return best, best_w

def show(name, v):
    print(f"COMPUTE {name} = ||" + ",".join(repr(float(a)) for a in v) + "||")

b1, w1 = train(start, 6)     # ITERS=5 allows passes 0..5
b2, w2 = train(w1, 6)        # resumed from the saved best weights
print("BEST1", repr(b1)); show("W1", w1)
print("BEST2", repr(b2)); show("W2", w2)
for name, options in [("KSMALL", dict(kappa=3e-9)), ("MOMENTUM", dict(mu=0.3)),
                      ("EXACT", dict(exact=True))]:
    b, w = train(start, 6, **options)
    show(name, [b, *w])
