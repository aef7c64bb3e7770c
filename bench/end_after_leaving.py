#!/usr/bin/env python3
"""No end undoes the player's leave.

Plays the real program under an X server of its own, in a fresh home: a
round is dealt, the player presses Shift+F12 (or F12 with --keep) and
confirms with Enter, and while the goodbye is said (DELAY seconds after the
leave is written, at random in the range given) the program is ended another
way: its display connection killed (XKillClient, as a logout does), the X
server ended, a request to end (SIGTERM, SIGHUP), the window destroyed by
another program, or closed by the window manager (openbox). The saved game
must stay as the player's leave wrote it: empty, or the game F12 kept.

    bench/end_after_leaving.py BUILD_DIR [--tries 10] [--keep] [--delay 1.0 2.0]
                               [--way xkill|server|term|hup|destroy|close|all] [--seed 1]

Needs Xvfb, xdotool and xkill; openbox and wmctrl for the close.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_after_card import deal_a_round, key, said, wait_for  # noqa: E402

GAME = "tovrikblackjackgame.tmp"


def start_server():
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                               "-noreset", "-nolisten", "tcp"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    return server, ":" + server.stdout.readline().decode().strip()


def window_of(env):
    found = subprocess.run(["xdotool", "search", "--name", "^Pontivar$"], env=env,
                           capture_output=True, text=True)
    return found.stdout.split()[0] if found.stdout.split() else None


def size_of(path):
    try:
        return os.path.getsize(path)
    except FileNotFoundError:
        return None


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def one_try(build, way, delay, keep):
    home = tempfile.mkdtemp(prefix="pontivar-leave-")
    server, display = start_server()
    manager = None
    try:
        cache = os.path.join(home, "cache", "pontivar")
        for d in (cache, os.path.join(home, "config"), os.path.join(home, "run")):
            os.makedirs(d, mode=0o700)
        log = os.path.join(home, "said.log")
        env = dict(os.environ)
        env.update({
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": os.path.join(home, "run"), "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "LD_PRELOAD": os.path.join(build, "bench", "libpontivar_said_log.so"),
            "PONTIVAR_SAID_LOG": log,
        })
        if way == "close":
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(1)
        game = subprocess.Popen([os.path.join(build, "pontivar")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            wait_for(lambda: any("Press function key F 9" in t for _, t in said(log)), 60,
                     "no welcome")
            window = wait_for(lambda: window_of(env), 30, "no window")
            deal_a_round(env, log)
            wait_for(lambda: size_of(os.path.join(cache, GAME)), 60, "no round kept")
            wait_for(lambda: sum(" of " in t for _, t in said(log)) >= 4, 60, "no deal")
            key(env, "F12" if keep else "shift+F12")
            wait_for(lambda: any("Are you sure" in t for _, t in said(log)), 30,
                     "no question")
            # The question's box is a window of the program's own name: Enter
            # typed before it is shown would go to the table.
            wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^pontivar$"], env=env,
                capture_output=True).returncode == 0, 30, "no box")
            time.sleep(0.3)
            key(env, "Return")
            if keep:
                wait_for(lambda: any("Goodbye" in t for _, t in said(log)), 30, "never kept")
            else:
                wait_for(lambda: size_of(os.path.join(cache, GAME)) == 0, 30, "never emptied")
            left = read(os.path.join(cache, GAME))
            time.sleep(delay)
            if way == "xkill":
                subprocess.run(["xkill", "-display", display, "-id", window],
                               capture_output=True)
            elif way == "server":
                server.terminate()
            elif way == "destroy":
                subprocess.run(["xdotool", "windowclose", window], env=env, capture_output=True)
            elif way == "close":
                subprocess.run(["wmctrl", "-i", "-c", window], env=env, capture_output=True)
            else:
                game.send_signal(signal.SIGHUP if way == "hup" else signal.SIGTERM)
            status = game.wait(30)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        goodbye = any("Goodbye" in t for _, t in said(log))
        after = read(os.path.join(cache, GAME))
        ok = after == left and (keep or after == b"")
        return ok, (f"status {status}, goodbye said: {goodbye}, saved game after: "
                    f"{None if after is None else len(after)} bytes, as the leave wrote it: "
                    f"{after == left}")
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--tries", type=int, default=10)
    parser.add_argument("--way", default="all",
                        choices=["xkill", "server", "term", "hup", "destroy", "close", "all"])
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--delay", type=float, nargs=2, default=[1.0, 2.0])
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    rng = random.Random(args.seed)
    ways = (["xkill", "server", "term", "hup", "destroy", "close"] if args.way == "all"
            else [args.way])
    failed = 0
    for way in ways:
        for i in range(args.tries):
            delay = rng.uniform(*args.delay)
            try:
                ok, what = one_try(build, way, delay, args.keep)
            except TimeoutError as e:
                ok, what = False, f"timed out: {e}"
            failed += not ok
            print(f"{way} {i + 1}: {'ok' if ok else 'FAILED'} after {delay:.2f} s: {what}",
                  flush=True)
    print(f"{failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
