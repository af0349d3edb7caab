#!/usr/bin/python3
"""Start-up, memory and size of Tarnik beside the bare Qt baseline, and what the screen shows
while the splash window hands over to the control window, measured from outside.

usage: startup.py <folder of the release build's programs> [runs]   (on an X server of its own)
"""
import collections
import os
import re
import statistics
import subprocess
import sys
import tempfile

folder = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
launch = os.path.join(folder, "tarnik_launch")
tarnik = os.path.join(folder, "tarnik")
baseline = os.path.join(folder, "tarnik_baseline")


def measure(*command):
    out = subprocess.run([launch, *command], check=True, capture_output=True, text=True).stdout
    return {key: value for key, value in re.findall(r"(\w+)=(\S+)", out)}


samples = {"baseline": [], "tarnik": []}
for _ in range(runs):  # interleaved, so that both see the same machine
    samples["baseline"].append(measure(baseline))
    samples["tarnik"].append(measure("--tarnik", tarnik))
if any(sample["three_windows"] != "yes" for sample in samples["tarnik"]):
    sys.exit("the information window did not come up in every run")


def median(who, key):
    return statistics.median(float(sample[key]) for sample in samples[who])


first_base, first_tarnik = median("baseline", "first_frame_ms"), median("tarnik", "first_frame_ms")
control = median("tarnik", "control_ms")
rss_base, rss_tarnik = median("baseline", "maxrss_kb"), median("tarnik", "maxrss_kb")
print(f"start-up, medians of {runs} runs each, process start to first frame on screen:")
print(f"  baseline (empty 500 x 425 window, menu bar)  {first_base:7.1f} ms")
print(f"  Tarnik, splash window                        {first_tarnik:7.1f} ms"
      f"   ratio {first_tarnik / first_base:.2f}")
print(f"  Tarnik, control window, key pressed at once  {control:7.1f} ms")
print("peak resident memory, medians:")
print(f"  baseline, its one window                     {rss_base / 1024:7.1f} MiB")
print(f"  Tarnik, all three windows open               {rss_tarnik / 1024:7.1f} MiB"
      f"   ratio {rss_tarnik / rss_base:.2f}")


def opened_at_start(*command):
    """Files the program opens until it stops, split into shared libraries and the rest."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as log:
        measure(*command[:-1], "strace", "-f", "-qq", "-e", "trace=openat", "-o", log.name,
                command[-1])
        opened = set()
        for line in log:
            found = re.search(r'openat\([^"]*"([^"]+)".*\) = \d+$', line)
            if found and not found.group(1).startswith(("/proc/", "/sys/", "/dev/")):
                opened.add(os.path.realpath(found.group(1)))
    libraries = {path for path in opened if re.search(r"\.so(\.\d+)*$", path)}
    return libraries, opened - libraries


handovers = [measure("--handover", tarnik) for _ in range(runs)]
print(f"hand-over from the splash window to the control window, a key pressed, {runs} runs:")
for key, shown in [("blank_ms", "nothing, neither window"),
                   ("unpainted_ms", "control window mapped, unpainted"),
                   ("partial_ms", "control window partly painted"),
                   ("unfocused_ms", "finished but for the focus frame")]:
    values = [float(sample[key]) for sample in handovers]
    print(f"  {shown:34} median {statistics.median(values):6.1f} ms   worst {max(values):6.1f} ms")
firsts = collections.Counter(sample["first_control_frame"] for sample in handovers)
print("  the control window's first frame: "
      + ", ".join(f"{kind} {count}x" for kind, count in firsts.most_common()))
print("  (the screen was looked at every "
      f"{max(float(sample['worst_look_ms']) for sample in handovers):.1f} ms at worst)")

print("size, and what is opened up to the first window (Tarnik: up to all three):")
opened = {}
for name, command in [("baseline", (baseline,)), ("Tarnik", ("--tarnik", tarnik))]:
    program = command[-1]
    with tempfile.NamedTemporaryFile() as stripped:
        subprocess.run(["strip", "-o", stripped.name, program], check=True)
        size = os.path.getsize(stripped.name)
    opened[name] = opened_at_start(*command)
    libraries, files = opened[name]
    print(f"  {name:8} {size / 1024:6.0f} KiB stripped, {len(libraries)} shared libraries, "
          f"{len(files)} other files")
for kind, index in [("libraries", 0), ("files", 1)]:
    extra = sorted(opened["Tarnik"][index] - opened["baseline"][index])
    print(f"  Tarnik's {kind} beyond the baseline's: {', '.join(extra) or 'none'}")
