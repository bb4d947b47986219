#!/usr/bin/env python3
"""Runs the program's benchmarks (see run_all.sh) and prints one table of
figures, each with its wall and CPU time where both are measured, its goal and
whether it was met, and the ratios that matter.

Usage: run_all.py BUILD_DIR"""
import json
import os
import re
import subprocess
import sys
import tempfile

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
here = os.path.dirname(os.path.abspath(__file__))
rows = []  # (figure, wall ms, cpu ms or None, goal ms or None, note)


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def in_process():
    """The main form in process (bench_program): wall and CPU per figure."""
    out = tempfile.mktemp(suffix=".json")
    subprocess.run([f"{build}/bench/program/bench_program", "--benchmark_min_time=1",
                    "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL)
    found = {}
    for b in json.load(open(out))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            found[b["run_name"]] = (b["real_time"], b["cpu_time"])
    os.remove(out)
    return found


def program_figures():
    """app_bench.py's lines ("name median X unit ..." or "name X unit")."""
    text = subprocess.run(["python3", f"{here}/app/app_bench.py", build], check=True,
                          capture_output=True, text=True).stdout
    figures = {}
    for line in text.splitlines():
        m = re.match(r"(.+?)\s{2,}(?:median\s+)?([0-9.]+) ?(ms|MB|%|x)", line)
        if m:
            figures[m.group(1).strip()] = (float(m.group(2)), m.group(3))
    return figures


def sdl_figures():
    text = subprocess.run([f"{here}/app/sdl_first_frame.sh", build], check=True,
                          capture_output=True, text=True).stdout
    return {m.group(1).strip(): float(m.group(2))
            for m in re.finditer(r"(.+?)\s+median\s+([0-9.]+) ms", text)}


def installed_size():
    prefix = tempfile.mkdtemp(prefix="tl-install-")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--strip"], check=True,
                   stdout=subprocess.DEVNULL)
    total = int(subprocess.run(["du", "-sb", prefix], capture_output=True, text=True)
                .stdout.split()[0])
    folder = int(subprocess.run(["du", "-sb", f"{prefix}/lib/tunelathe"], capture_output=True,
                                text=True).stdout.split()[0])
    subprocess.run(["rm", "-rf", prefix])
    return total, folder


def main():
    print("load average at start:", load())
    bench = in_process()
    program = program_figures()
    sdl = sdl_figures()
    try:
        total, folder = installed_size()
    except subprocess.CalledProcessError:
        total = folder = 0  # the tree is not built whole

    skin = bench["BM_SkinLoadWithAllArtwork"]
    frame = bench["BM_FirstPaintedFrame"]
    headless = program.get("exec to the first painted frame (headless)", (0, "ms"))[0]
    rows.append(("exec to the first painted frame, headless", headless, None, 100, ""))
    for name, label in [("exec to the first presented frame (sdl, X)",
                         "exec to the first presented frame, sdl under X"),
                        ("exec to the whole main form (sdl, X)",
                         "exec to the whole main form, sdl under X")]:
        if name in sdl:
            rows.append((label, sdl[name], None, 100,
                         f"{sdl[name] / headless:.1f}x headless" if headless else ""))
    rows.append(("main form built and painted, in process", frame[0], frame[1], None, ""))
    rows.append(("skin load with all artwork at 480x640", skin[0], skin[1], 20,
                 f"{100 * skin[1] / frame[1]:.0f}% of the in-process first frame (CPU), "
                 f"{100 * skin[0] / headless:.0f}% of exec to the frame" if headless else ""))
    for key, label, goal in [
            ("BM_BrowserOpens10000Files", "browser opens 10,000 files, to the frame", 100),
            ("BM_BrowserScrollsByWheel", "browser scrolls 10,000 files, a wheel notch", 16),
            ("BM_BrowserScrollsByPageKeys", "browser scrolls 10,000 files, PageDown", 16),
            ("BM_LanguageSwitchWithTheMainForm", "language switch, main form open", 50),
            ("BM_LayoutSwitchByResize", "layout switch 480x640 <-> 640x480, to the frame", 50)]:
        wall, cpu = bench[key]
        rows.append((label, wall, cpu, goal, ""))
    select = program.get("exec + Select to the first sample, less 1 s")
    if select:
        rows.append(("exec + Select to the first sample, less 1 s", select[0], None, None,
                     "start-up included; goal: 30 ms past the 1 s deferred start"))

    print(f"\n{'figure':<50} {'wall ms':>9} {'CPU ms':>9} {'goal ms':>8}  met  note")
    for label, wall, cpu, goal, note in rows:
        met = "" if goal is None else ("yes" if (cpu if cpu is not None else wall) < goal
                                       else "no")
        print(f"{label:<50} {wall:9.2f} {'' if cpu is None else f'{cpu:9.2f}':>9} "
              f"{'' if goal is None else goal:>8}  {met:<3}  {note}")
    for name, (value, unit) in program.items():
        if unit != "ms":
            print(f"{name:<50} {value:9.2f} {unit}")
    if total:
        print(f"{'installed size (stripped, whole prefix)':<50} {total / 1e6:9.2f} MB "
              f"(program folder {folder / 1e6:.2f} MB)")
    else:
        print("installed size: the install failed (build the whole tree first)")
    print("\nmet: judged on CPU time where measured (the machine's load stretches wall time)")
    print("load average at end:", load())


main()
