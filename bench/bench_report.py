"""Reporting of the peer comparison scripts: the results compared first, then ours beside the
fastest peer that ran. A case whose results differ makes the script end with status 1 (through
finish(), called last), after every timing has printed. Run under `taskset -c 0`, the script
and every tool it starts share one processor, and each ratio line says so."""
import math
import os
import sys

_differed = []


def _values(v):
    if isinstance(v, (list, tuple)):
        return [float(x) for x in v]
    try:
        return [float(x) for x in v.ravel()]  # numpy arrays
    except AttributeError:
        return [float(v)]


def _show(values):
    return " ".join("%.10g" % v for v in values) if len(values) <= 12 else \
        " ".join("%.10g" % v for v in values[:12]) + " ... (%d values)" % len(values)


def check(case, what, ours, peer, theirs, rel=0.0, abs=0.0):
    """Prints whether ours and the peer's agree: |ours - theirs| <= abs + rel * |theirs| for every
    value (numbers or sequences of the same length). Returns True when they agree."""
    a, b = _values(ours), _values(theirs)
    tolerance = ("relative %g" % rel if rel else "") + (", " if rel and abs else "") + \
        ("absolute %g" % abs if abs or not rel else "")
    if len(a) != len(b):
        same, worst = False, math.inf
    else:
        gaps = [x - y for x, y in zip(a, b)]
        same = all(math.fabs(g) <= abs + rel * math.fabs(y) for g, y in zip(gaps, b))
        worst = max((math.fabs(g) for g in gaps), default=0.0)
    if same:
        print("%s: %s, ours beside %s: agree (largest difference %.2g, tolerance %s)" % (case, what, peer, worst, tolerance))
    else:
        _differed.append("%s (%s, %s)" % (case, what, peer))
        print("%s: %s, ours beside %s: DIFFER (largest difference %.3g, tolerance %s): ours %s; %s %s" %
              (case, what, peer, worst, tolerance, _show(a), peer, _show(b)))
    return same


def _ms(v):
    return "%.3f" % v if v < 10 else "%.1f" % v if v < 10000 else "%.0f" % v


def _pinned():
    """The note that both sides ran on one processor, when this process may run on no other."""
    one = hasattr(os, "sched_getaffinity") and len(os.sched_getaffinity(0)) == 1
    return " (both pinned to one processor)" if one else ""


def ratio(case, ours_ms, peers_ms):
    """The line "CASE: ours X ms, fastest peer NAME Y ms, ours / fastest peer R" over the peers
    that ran (a peer whose time is None is left out)."""
    ran = {name: ms for name, ms in peers_ms.items() if ms is not None}
    if not ran:
        print("%s: ours %s ms, no peer ran" % (case, _ms(ours_ms)))
        return None
    name = min(ran, key=ran.get)
    r = ours_ms / ran[name]
    print("%s: ours %s ms, fastest peer %s %s ms, ours / fastest peer %.2f%s" %
          (case, _ms(ours_ms), name, _ms(ran[name]), r, _pinned()))
    return r


def finish():
    """Exits with status 1 when any case's results differed."""
    if _differed:
        print("results DIFFER in %d case(s): %s" % (len(_differed), "; ".join(_differed)))
        sys.exit(1)
