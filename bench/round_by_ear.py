#!/usr/bin/env python3
"""A dealt round of the real program, heard: every phrase and effect found.

Plays the real program under an X server of its own, in a fresh home, its
sound going to a private PulseAudio server's pipe sink on the system clock
(a null sink's monitor loses what a rewind takes back), deals one round and
plays it out with the right arrow and Enter at each choice, then reads the
recording: each stretch of sound (a pause of the voice between clauses parts
one too), each phrase said (as the speech engine was handed it) matched in
order to the first stretch from its moment on, the stretches no phrase
starts (the rest of a phrase, or an effect: a card's click, chips, the
outcome's sound), and any hole cut into a sound (a run of exact zeros of 1
to 100 ms with loud sound within 2 ms on both sides). A key pressed while
the voice speaks puts the matching out of step: read it as a look.

    bench/round_by_ear.py BUILD_DIR [--size 1280x1024] [--keep DIR]

Needs Xvfb, xdotool and pulseaudio.
"""
import argparse
import array
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_after_card import key, said, wait_for  # noqa: E402

RATE = 44100
LOUD = 1000
QUIET_GAP = RATE * 60 // 1000  # a stretch ends after 60 ms below this level
LEVEL = 64


class Recording:
    """The pipe's frames, and when frame 0 reached the sink as the reads near a
    frame time it (the earliest any read allows)."""

    def __init__(self, path):
        self.samples = array.array("h")
        self.reads = []
        self.file = open(path, "rb", buffering=0)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        pending = b""
        while True:
            chunk = self.file.read(1 << 16)
            if not chunk:
                return
            now = time.clock_gettime(time.CLOCK_MONOTONIC)
            pending += chunk
            whole = len(pending) // 4 * 4
            self.samples.frombytes(pending[:whole])
            pending = pending[whole:]
            total = len(self.samples) // 2
            self.reads.append((total, now - total / RATE))

    def zero_near(self, frame):
        near = [z for total, z in self.reads if abs(total - frame) < 3 * RATE]
        return min(near) if near else min(z for _, z in self.reads)

    def time_of(self, frame):
        return self.zero_near(frame) + frame / RATE


def stretches(samples):
    """(first, last) frames of each stretch of sound, from the left channel."""
    out = []
    start = None
    last = None
    for f in range(len(samples) // 2):
        if abs(samples[2 * f]) > LEVEL or abs(samples[2 * f + 1]) > LEVEL:
            if start is None:
                start = f
            last = f
        elif start is not None and f - last > QUIET_GAP:
            out.append((start, last))
            start = None
    if start is not None:
        out.append((start, last))
    return out


def holes(samples):
    found = []
    n = len(samples) // 2
    f = 0
    reach = RATE * 2 // 1000
    while f < n:
        if samples[2 * f] != 0:
            f += 1
            continue
        end = f
        while end < n and samples[2 * end] == 0:
            end += 1
        length = end - f
        if RATE // 1000 <= length <= RATE // 10:
            before = any(abs(samples[2 * g]) > LOUD for g in range(max(0, f - reach), f))
            after = any(abs(samples[2 * g]) > LOUD for g in range(end, min(n, end + reach)))
            if before and after:
                found.append((f, length))
        f = end
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--size", default="1280x1024")
    parser.add_argument("--keep")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    here = os.path.dirname(os.path.abspath(__file__))
    top = tempfile.mkdtemp(prefix="pontivar-ear-")
    procs = []
    server = os.path.join(top, "server")
    try:
        out = subprocess.run([os.path.join(here, "..", "scripts", "sound_server.sh"), "start",
                              server, str(os.getpid())], capture_output=True, text=True,
                             check=True).stdout
        env = dict(os.environ)
        for line in out.splitlines():
            name, _, value = line.partition("=")
            env[name] = value
        pipe = os.path.join(top, "pipe")
        subprocess.run(["pactl", "load-module", "module-pipe-sink", "sink_name=pipe",
                        "file=" + pipe, "format=s16le", "rate=44100", "channels=2",
                        "use_system_clock_for_timing=yes"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["pactl", "set-default-sink", "pipe"], env=env, check=True)
        recording = Recording(pipe)
        display = ":%d" % (40 + os.getpid() % 50)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", args.size + "x24", "-nolisten",
                                 "tcp"], stderr=subprocess.DEVNULL)
        procs.append(xvfb)
        time.sleep(1)
        home = os.path.join(top, "home")
        for d in ("cache/pontivar", "config", "run"):
            os.makedirs(os.path.join(home, d), mode=0o700)
        log = os.path.join(home, "said.log")
        env.update({
            "HOME": home, "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": os.path.join(home, "run"), "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "LD_PRELOAD": os.path.join(build, "bench", "libpontivar_said_log.so"),
            "PONTIVAR_SAID_LOG": log,
        })
        game = subprocess.Popen([os.path.join(build, "pontivar")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(game)

        def quiet_for(seconds):
            # Nothing new said, and the recording silent, for `seconds`.
            def quiet():
                lines = said(log)
                if lines and time.clock_gettime(time.CLOCK_MONOTONIC) - lines[-1][0] < seconds:
                    return False
                tail = recording.samples[-int(seconds * RATE) * 2:]
                return len(tail) > 0 and max(abs(s) for s in tail) <= LEVEL
            wait_for(quiet, 60, "the game never fell quiet")

        wait_for(lambda: any("Press function key F 9" in t for _, t in said(log)), 60,
                 "no welcome")
        quiet_for(1.5)
        key(env, "F9")
        wait_for(lambda: any("number of players" in t for _, t in said(log)), 30,
                 "no new-game dialog")
        quiet_for(1.5)
        key(env, "Return")
        wait_for(lambda: any("chips" in t for _, t in said(log)), 30, "no betting prompt")
        quiet_for(1.0)
        betting = len([1 for _, t in said(log) if "chips" in t])
        key(env, "Return")
        presses = 1
        # The round played out with Enter at each choice, until the next bet.
        for _ in range(40):
            quiet_for(1.5)
            if len([1 for _, t in said(log) if "chips" in t]) > betting:
                break
            # A choice is made with an arrow key first: Enter alone is no choice.
            key(env, "Right")
            quiet_for(1.0)
            key(env, "Return")
            presses += 2
        # Phrases are made ahead of their turn: the last are heard a while
        # after they were said.
        quiet_for(4.0)
        game.terminate()
        game.wait(10)
        time.sleep(0.5)
        subprocess.run([os.path.join(here, "..", "scripts", "sound_server.sh"), "stop", server])
        recording.thread.join(5)

        samples = recording.samples
        parts = stretches(samples)
        # A phrase of one letter is the voice made ready, not heard.
        lines = [(stamp, text) for stamp, text in said(log) if len(text.strip()) > 1]
        starts = [recording.time_of(first) for first, _ in parts]
        print("%d stretches of sound, %d phrases said, %d keys pressed" %
              (len(parts), len(lines), presses))
        # Phrases are made ahead of their turn, and heard in the order said:
        # each is the first stretch after the last one's, from its own moment.
        used = {}
        at = 0
        for stamp, text in lines:
            while at < len(parts) and starts[at] < stamp - 0.05:
                at += 1
            if at == len(parts):
                print("  NOT HEARD  %.3f %s" % (stamp, text))
                continue
            used[at] = (stamp, text)
            at += 1
        for i, (first, last) in enumerate(parts):
            if i in used:
                stamp, text = used[i]
                print("  %7.3f s  %5.2f s long  %+6.0f ms after it was said: %s" % (
                    starts[i] - starts[0], (last - first) / RATE, (starts[i] - stamp) * 1000, text))
            else:
                print("  %7.3f s  %5.2f s long  an effect" % (starts[i] - starts[0],
                                                             (last - first) / RATE))
        cut = holes(samples)
        print("holes: %d%s" % (len(cut), "".join(
            " (%.3f s, %.1f ms)" % (f / RATE, n * 1000 / RATE) for f, n in cut)))
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            with open(os.path.join(args.keep, "round.raw"), "wb") as f:
                samples.tofile(f)
            shutil.copy(log, os.path.join(args.keep, "said.log"))
        return 0
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
        subprocess.run([os.path.join(here, "..", "scripts", "sound_server.sh"), "stop", server],
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
