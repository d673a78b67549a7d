#!/usr/bin/env python3
"""One table of benchmark results (Google Benchmark JSON files) against the
targets file: name, measure, result, target, verdict."""
import json
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_targets(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, measure, bound, unit = line.split("\t")
            targets.setdefault(name, []).append((measure, float(bound), unit))
    return targets


def main():
    targets = load_targets(sys.argv[1])
    rows = []
    failed = False
    for path in sys.argv[2:]:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            rows.append((path, "-", "no result", "-", "FAILED"))
            failed = True
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            name = b["name"]
            base = name.split("/")[0]
            if b.get("error_occurred"):
                rows.append((name, "time", b.get("error_message", "error"), "-", "FAILED"))
                failed = True
                continue
            unit = b.get("time_unit", "ns")
            seconds = b["real_time"] * UNITS[unit]
            checks = targets.get(base, [])
            shown = False
            for measure, bound, tunit in checks:
                if measure == "time":
                    value = seconds / UNITS[tunit]
                    result = f"{value:.3f} {tunit}"
                else:
                    value = b.get(measure)
                    if value is None:
                        continue
                    result = f"{value:.2f} {tunit}"
                ok = value <= bound
                failed = failed or not ok
                rows.append((name, measure, result, f"< {bound:g} {tunit}", "ok" if ok else "OVER"))
                shown = True
            if not shown:
                rows.append((name, "time", f"{b['real_time']:.3f} {unit}", "-", "-"))
    widths = [max(len(str(r[i])) for r in rows + [("benchmark", "measure", "result", "target", "verdict")])
              for i in range(5)]
    header = ("benchmark", "measure", "result", "target", "verdict")
    for row in [header] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
