# SPDX-License-Identifier: GPL-3.0-or-later
"""The runs that the shared start-up bench records (its -r file, one JSON
object a line), as startup.sh and startup-windows.sh read them."""
import json
import statistics
import sys


def successful_runs(raw, names, script):
    """The measured runs of each candidate in names, without the warm-up and
    the failed ones; ends SCRIPT when a candidate has none."""
    rows = [json.loads(line) for line in open(raw)]
    ok = {n: [r for r in rows if r["name"] == n and not r["warmup"] and "fail" not in r] for n in names}
    for n in names:
        if not ok[n]:
            sys.exit("%s: every run of %s failed" % (script, n))
    return ok


def median(runs, key):
    """The median of key over the runs that have it; None where none has."""
    values = [r[key] for r in runs if r.get(key) is not None]
    return statistics.median(values) if values else None
