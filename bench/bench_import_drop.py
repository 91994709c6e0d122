#!/usr/bin/python3
"""A TOSEC collection dropped on the running program from outside, as a user drops it from a
file manager (XDND, tests/e2e/xdnd_drop.py): the time from the drop to the settings file saved
with every game, read as the user's next program would read it. Each build in turns, each run
on a list of its own; the page cache emptied before each drop where the machine allows it
(root writes /proc/sys/vm/drop_caches; TARVOLIN_BENCH_WARM=1 keeps it), else the runs are warm
and say so.

Usage: bench_import_drop.py FOLDER PROGRAM...   (in a session of its own: bench/run.sh)
Runs: $TARVOLIN_BENCH_RUNS (7).
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display

HERE = os.path.dirname(os.path.abspath(__file__))
# The end-to-end tests' own drop, as a file manager makes it.
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xdnd_drop  # noqa: E402

TITLE = "Tarvolin by Quorvane v1.0"
PUBLISHERS = ["Psygnosis", "Ocean", "Gremlin", "Electronic Arts", "Team17", "Rainbow Arts",
              "Thalion", "Mirrorsoft", "U.S. Gold", "Microprose", "Core Design", "Bitmap Brothers"]
# The first word of each letter's folder, "0-9" first, as TOSEC sorts its sets.
FIRST = ["1943", "Agony", "Beast", "Chaos", "Dungeon", "Elite", "Fury", "Gods", "Hunter", "Ishar",
         "Jaguar", "Kid", "Lotus", "Menace", "Nebulus", "Obliterator", "Pinball", "Quest", "Rick",
         "Speedball", "Turrican", "Uridium", "Venus", "Wings", "Xenon", "Yolanda", "Zool"]
WORDS = ["Turrican", "Lotus", "Zool", "Xenon", "Lemmings", "Shadow", "Beast", "Agony", "Pinball",
         "Speedball", "Elite", "Populous", "Chaos", "Dungeon", "Master", "Quest", "Star", "Wars"]
CRACKS = ["[cr Skid Row]", "[cr Fairlight]", "[cr Quartex]", "[a]", "[t +2]"]


def disks_of(game):
    """1 to 4 disks, 2.15 a game on average: 12,000 games have 25,794 images."""
    return [1, 2, 2, 3, 1, 4, 2, 1, 3, 2][game % 10] + (1 if game < 594 else 0)


def make_collection(root, games):
    """One folder a game under a folder a letter, as TOSEC sets are unpacked: 12,000 games are
    12,028 folders with the dropped one."""
    images = 0
    for game in range(games):
        first = FIRST[game % len(FIRST)]
        title = "%s %s %d" % (first, WORDS[(game // 7) % len(WORDS)], game)
        letter = "0-9" if first[0].isdigit() else first[0]
        flags = "(%d)(%s)" % (1985 + game % 10, PUBLISHERS[game % len(PUBLISHERS)])
        if game % 7 == 3:
            flags += "(de)"
        tag = CRACKS[game % len(CRACKS)] if game % 3 == 0 else ""
        folder = os.path.join(root, letter, title)
        os.makedirs(folder, exist_ok=True)
        count = disks_of(game)
        for disk in range(1, count + 1):
            marker = "(Disk %d of %d)" % (disk, count) if count > 1 else ""
            name = "%s %s%s%s.adf" % (title, flags, marker, tag)
            open(os.path.join(folder, name), "wb").close()
            images += 1
    return images


def find_window(d, pid):
    net_pid = d.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for w in d.screen().root.query_tree().children:
            try:
                name = w.get_wm_name()
                owner = w.get_full_property(net_pid, X.AnyPropertyType)
                mapped = w.get_attributes().map_state == X.IsViewable
            except Exception:
                continue
            if name == TITLE and owner and owner.value[0] == pid and mapped:
                return w
        time.sleep(0.05)
    raise SystemExit("the program's window did not come")


def stored_count(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            m = re.search(r"^Anzahl=(\d+)$", f.read(), re.M)
    except FileNotFoundError:
        return None
    return int(m.group(1)) if m else None


def drop_caches():
    if os.environ.get("TARVOLIN_BENCH_WARM"):
        return False
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def one_drop(program, root, games, settings):
    if os.path.exists(settings):
        os.remove(settings)
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        d = display.Display()
        window = find_window(d, app.pid)
        geometry = window.get_geometry()
        at = d.screen().root.translate_coords(window, geometry.width // 2, geometry.height // 2)
        time.sleep(0.3)  # the list and its first paint
        cold = drop_caches()
        sys.argv = ["xdnd_drop", str(window.id), str(at.x), str(at.y), root]
        start = time.monotonic()
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                answered = xdnd_drop.main() == 0
            finally:
                sys.stdout = stdout
        if not answered:
            raise SystemExit("the drop was not answered")
        seen = None
        while time.monotonic() - start < 120:
            # A save renames a new file over the old one: a new inode is a new save.
            try:
                inode = os.stat(settings).st_ino
            except FileNotFoundError:
                inode = None
            if inode is not None and inode != seen:
                seen = inode
                if stored_count(settings) == games:
                    return (time.monotonic() - start) * 1000, cold
            time.sleep(0.002)
        raise SystemExit("%s saved no %d games" % (program, games))
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


def figure(values):
    return "%.0f ms (%.0f-%.0f)" % (statistics.median(values), min(values), max(values))


def main():
    folder, programs = sys.argv[1], sys.argv[2:]
    runs = int(os.environ.get("TARVOLIN_BENCH_RUNS", "7"))
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "Tarvolin", "Tarvolin.conf")
    for games in (2000, 12000):
        root = os.path.join(folder, "TOSEC %d" % games)
        images = make_collection(root, games)
        folders = sum(len(dirs) for _, dirs, _ in os.walk(root)) + 1
        times = {program: [] for program in programs}
        cold = True
        for _ in range(runs):
            for program in programs:
                ms, was_cold = one_drop(program, root, games, settings)
                times[program].append(ms)
                cold = cold and was_cold
        print("Collection drop from outside, %d games (%d images in %d folders), to synced "
              "file, %s cache:" % (games, images, folders, "cold" if cold else "warm"))
        for program in programs:
            print("  %-60s %s" % (program, figure(times[program])))


if __name__ == "__main__":
    main()
