#!/usr/bin/env python3
"""The program's own figures, driven through its automation interface and read
from /proc: process start to the first painted frame of the main form, "Select"
to the first sample reaching the sound output (past the 1 s deferred start),
resident memory with a 5-minute MP3 playing, and CPU while idle on the file
panel and while playing against the player alone (tunelathe-cut --play); the
waveform: a song dropped on the window to the first overview pixels on the
screen (fresh and from the peak cache), and a key to its frame while the
analysis runs.

Usage: app_bench.py BUILD_DIR"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def rss_mb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


def cpu_share(pid, seconds):
    """The share of one core the process used over `seconds`."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def report(name, values, unit):
    values = sorted(values)
    print(f"{name:<44} median {statistics.median(values):8.2f} {unit}  "
          f"min {values[0]:.2f}  max {values[-1]:.2f}  (n={len(values)})")


def png_pixels(path):
    """The RGB rows of an 8-bit RGB or RGBA PNG, as bytes per row."""
    data = open(path, "rb").read()
    pos, chunks, width, height, kind = 8, [], 0, 0, 2
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, kind = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big"), body[9]
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw, step = zlib.decompress(b"".join(chunks)), 4 if kind == 6 else 3
    rows, prev, stride = [], bytearray(width * step), width * step
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if step == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return rows


# The default skin's waveform colours, unplayed and played.
WAVE_COLOURS = (bytes((0x7F, 0xA6, 0xD9)), bytes((0xF2, 0xB3, 0x3D)))


def shows_wave(path):
    for row in png_pixels(path):
        for colour in WAVE_COLOURS:
            at = row.find(colour)
            while at >= 0 and at % 3:
                at = row.find(colour, at + 1)
            if at >= 0:
                return True
    return False


class Program:
    """One run of tunelathe on the headless screen and sound, its automation on stdin."""

    def __init__(self, build, work, record=None, args=(), cache=None):
        self.config = tempfile.mkdtemp(dir=work)  # a fresh start: no remembered folder
        env = dict(os.environ, TUNELATHE_ROOT=f"{work}/device", TUNELATHE_CONFIG_HOME=self.config,
                   XDG_CACHE_HOME=cache or tempfile.mkdtemp(dir=work),
                   TUNELATHE_TEMP=self.config, TUNELATHE_DISPLAY="headless",
                   TUNELATHE_AUDIO="headless", TUNELATHE_AUTOMATION="-")
        if record:
            env["TUNELATHE_AUDIO_RECORD"] = record
        self.started = time.monotonic()
        self.process = subprocess.Popen([f"{build}/app/main/tunelathe", *args], env=env,
                                        stdin=subprocess.PIPE, text=True)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def first_frame(self, work):
        """Seconds from the spawn to a screenshot taken once idle, that is once
        the main form was painted (the PNG's encoding and write included: an
        upper bound)."""
        shot = f"{self.config}/frame.png"
        self.send(f"shot {shot}")
        while not os.path.exists(shot):
            if time.monotonic() - self.started > 10:
                sys.exit("no first frame within 10 s")
            time.sleep(0.0002)
        return time.monotonic() - self.started

    def shot_time(self, name, before=""):
        """Seconds from sending `before` (commands) and a screenshot to the
        screenshot's file: the program's handling to idle plus the PNG."""
        shot = f"{self.config}/{name}.png"
        t0 = time.monotonic()
        self.send(before + f"shot {shot}")
        while not os.path.exists(shot):
            if time.monotonic() - t0 > 10:
                sys.exit("no screenshot within 10 s")
            time.sleep(0.0002)
        elapsed = time.monotonic() - t0
        time.sleep(0.005)  # written whole
        return elapsed, shot

    def first_overview(self, song, shots=60):
        """Seconds from a song dropped on the window to the first of a run of
        screenshots, asked for at once and taken one after another as the
        program comes to idle, that shows its waveform; each counts when its
        file appears (its PNG encoding included: an upper bound)."""
        names = [f"{self.config}/overview{i}.png" for i in range(shots)]
        t0 = time.monotonic()
        self.send(f"drop {song}\n" + "\n".join(f"shot {n}" for n in names))
        seen = []
        for name in names:
            while not os.path.exists(name):
                if time.monotonic() - t0 > 20:
                    sys.exit("the screenshots stopped coming")
                time.sleep(0.0002)
            seen.append(time.monotonic() - t0)
        time.sleep(0.05)
        for name, at in zip(names, seen):
            if shows_wave(name):
                return at
        sys.exit(f"no waveform on the screen within {seen[-1]:.2f} s")

    def close(self):
        self.send("close")
        self.process.stdin.close()
        self.process.wait(10)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    work = tempfile.mkdtemp(prefix="tl-app-bench-")
    music = f"{work}/device/Music"
    os.makedirs(music)
    print("load average at start:", open("/proc/loadavg").read().split()[:3])
    tune = f"{work}/tune.wav"
    subprocess.run([f"{build}/tools/tunelathe_cut/tunelathe-sample-tune", tune, "300"],
                   check=True, stdout=subprocess.DEVNULL)
    song = f"{music}/Song.mp3"
    subprocess.run(["lame", "--quiet", "-b", "128", tune, song], check=True)
    print("a 5:00 stereo MP3 at 128 kbit/s; the headless sound output at real-time pace")

    frames = []
    for _ in range(15):
        p = Program(build, work)
        frames.append(1000 * p.first_frame(work))
        p.close()
    report("exec to the first painted frame (headless)", frames, "ms")

    # The song named on the command line is chosen as "Select" chooses it, once
    # the main form is up: the figure is exec to the first sample less the 1 s
    # deferred start, an upper bound of Select's share (the start-up is in it).
    starts = []
    for _ in range(7):
        record = f"{work}/played.wav"
        if os.path.exists(record):
            os.remove(record)
        p = Program(build, work, record, [song])
        while not (os.path.exists(record) and os.path.getsize(record) > 44):
            if time.monotonic() - p.started > 10:
                sys.exit("no sound within 10 s of the start")
            time.sleep(0.0002)
        starts.append(1000 * (time.monotonic() - p.started) - 1000)
        p.close()
    report("exec + Select to the first sample, less 1 s", starts, "ms")

    # The waveform: the first overview a fresh song shows, then the same song
    # again with its peaks in the cache (each run a fresh program).
    cache = tempfile.mkdtemp(dir=work)
    fresh, cached, keys, shots = [], [], [], []
    for run in range(6):
        p = Program(build, work, cache=None if run < 3 else cache)
        p.first_frame(work)
        if run == 3:
            # The first cached run fills the cache: drop, let it finish, and go on.
            p.first_overview(song)
            time.sleep(6)
            p.close()
            p = Program(build, work, cache=cache)
            p.first_frame(work)
        (fresh if run < 3 else cached).append(1000 * p.first_overview(song))
        if run < 3:
            # A key to its frame while the analysis runs: Tab moves the focus and
            # repaints; a screenshot alone is the same road less the key.
            for i in range(8):
                shots.append(1000 * p.shot_time(f"plain{i}")[0])
                keys.append(1000 * p.shot_time(f"key{i}", "key Tab\n")[0])
        p.close()
    report("drop a 5:00 MP3 to its first overview pixels", fresh, "ms")
    report("the same from the peak cache", cached, "ms")
    report("key + screenshot while the analysis runs", keys, "ms")
    report("screenshot alone while the analysis runs", shots, "ms")
    print(f"{'key to its frame (the difference of medians)':<44} "
          f"{statistics.median(keys) - statistics.median(shots):8.2f} ms")

    p = Program(build, work)
    p.first_frame(work)
    time.sleep(1)
    idle = 100 * cpu_share(p.process.pid, 5)
    print(f"{'CPU while idle on the file panel (5 s)':<44} {idle:8.2f} % of a core")
    p.close()
    p = Program(build, work, None, [song])
    time.sleep(3)  # the deferred start, then the player settles
    playing = 100 * cpu_share(p.process.pid, 10)
    memory = rss_mb(p.process.pid)
    p.close()
    print(f"{'resident memory, the 5:00 MP3 playing':<44} {memory:8.2f} MB")

    env = dict(os.environ, TUNELATHE_AUDIO="headless")
    player = subprocess.Popen([f"{build}/tools/tunelathe_cut/tunelathe-cut", song, "--start",
                               "0", "--end", "5:00", "--play", "--quiet"], env=env,
                              stdout=subprocess.DEVNULL)
    time.sleep(2)
    alone = 100 * cpu_share(player.pid, 10)
    alone_memory = rss_mb(player.pid)
    player.kill()
    player.wait()
    print(f"{'CPU playing (10 s): tunelathe':<44} {playing:8.2f} % of a core")
    print(f"{'CPU playing (10 s): tunelathe-cut --play':<44} {alone:8.2f} % of a core "
          f"(RSS {alone_memory:.2f} MB)")
    if alone > 0:
        print(f"{'tunelathe / player alone':<44} {playing / alone:8.2f}x")
    print("load average at end:", open("/proc/loadavg").read().split()[:3])
    subprocess.run(["rm", "-rf", work])


main()
