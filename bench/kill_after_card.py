#!/usr/bin/env python3
"""A kill at any card never deals that card again.

Plays the real program under an X server of its own, in a fresh home on a
disk whose every flush of the game's files and of the voice settings takes
SLOW_MS, kills it (SIGKILL) 0.3 s after a card chosen at random is said, and
reads the saved game the next start would take: the card said must lie at or
before the shoe's position kept there, or the next start deals it again.

    bench/kill_after_card.py BUILD_DIR [--tries 20] [--voice-change] [--slow-ms 1500]
                             [--held-copy-rename]

With --voice-change the voice settings are stored already and the player
changes the voice (Shift+F1) before the game, so that they are stored again
beside the cards. With --held-copy-rename the disk instead flushes at once
but never returns from the rename of the saved game's flushed copy (a slow
metadata write on a network disk): the placing must go on beside it. Needs
Xvfb and xdotool.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RANKS = {"Ace": "A", "Two": "2", "Three": "3", "Four": "4", "Five": "5", "Six": "6",
         "Seven": "7", "Eight": "8", "Nine": "9", "Ten": "10", "Jack": "J", "Queen": "Q",
         "King": "K"}
SUITS = {"hearts": "h", "diamonds": "d", "spades": "s", "clubs": "c"}
CARD = re.compile(r"\b(" + "|".join(RANKS) + r") of (" + "|".join(SUITS) + r")\b")


def said(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    out = []
    for line in lines:
        stamp, _, text = line.partition(" ")
        out.append((float(stamp), text))
    return out


def wait_for(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    raise TimeoutError(what)


def key(env, name):
    subprocess.run(["xdotool", "key", name], env=env, check=True)


def deal_a_round(env, log):
    """A new one-player game from the title screen, its first round dealt."""
    before = len(said(log))
    key(env, "F9")
    wait_for(lambda: len(said(log)) > before, 30, "no new-game dialog")
    time.sleep(0.5)
    key(env, "Return")
    wait_for(lambda: any("chips" in t for _, t in said(log)), 30, "no betting prompt")
    time.sleep(0.5)
    key(env, "Return")


def kept_game(cache):
    """The text the next start takes: the file when whole, else its copy."""
    for name in ("tovrikblackjackgame.tmp", "tovrikblackjackgame.tmp.flushed"):
        try:
            with open(os.path.join(cache, name), "rb") as f:
                lines = f.read().decode("latin-1").replace("\r\n", "\n").split("\n")
        except FileNotFoundError:
            continue
        if len(lines) > 25 and lines[23].strip().isdigit():
            return int(lines[23]), [c.strip().lower() for c in lines[24:] if c.strip()]
    return None


def play(env, log, args, rng, game):
    """A round dealt, the game killed 0.3 s after a card chosen at random is
    said: the moment it was said, and which card of the deal it was."""
    wait_for(lambda: any("Press function key F 9" in t for _, t in said(log)), 60, "no welcome")
    if args.voice_change:
        key(env, "shift+F1")
        time.sleep(1)
    deal_a_round(env, log)
    # The opening deal names four cards; the kill comes after one of them.
    target = rng.randint(1, 4)
    cards = wait_for(lambda: [(s, t) for s, t in said(log) if CARD.search(t)]
                     if len([1 for _, t in said(log) if CARD.search(t)]) >= target
                     else None, 60, "the cards were never said")
    stamp, _ = cards[target - 1]
    now = time.clock_gettime(time.CLOCK_MONOTONIC)
    time.sleep(max(0.0, stamp + 0.3 - now))
    game.send_signal(signal.SIGKILL)
    game.wait()
    return stamp, target


def one_try(build, display, args, rng):
    home = tempfile.mkdtemp(prefix="pontivar-kill-")
    try:
        cache = os.path.join(home, "cache", "pontivar")
        config = os.path.join(home, "config")
        for d in (cache, config, os.path.join(home, "run")):
            os.makedirs(d, mode=0o700)
        if args.voice_change:
            with open(os.path.join(config, "Tovrik.conf"), "w") as f:
                f.write("[R58]\nSpeed=2\nVoice=0\n")
        log = os.path.join(home, "said.log")
        env = dict(os.environ)
        env.update({
            "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_CONFIG_HOME": config,
            "XDG_RUNTIME_DIR": os.path.join(home, "run"), "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "LD_PRELOAD": os.path.join(build, "tests", "libpontivar_held_disk.so") + ":" +
                          os.path.join(build, "bench", "libpontivar_said_log.so"),
            "PONTIVAR_SAID_LOG": log,
        })
        if args.held_copy_rename:
            env.update({"PONTIVAR_HELD_NAME": "tovrikblackjackgame.tmp.flushed$",
                        "PONTIVAR_HELD_CALLS": "rename"})
        else:
            env.update({
                "PONTIVAR_HELD_NAME": "tovrikblackjack:Tovrik.conf:/pontivar$:/config$",
                "PONTIVAR_HELD_CALLS": "fsync", "PONTIVAR_HELD_SLOW_MS": str(args.slow_ms),
            })
        game = subprocess.Popen([os.path.join(build, "pontivar")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            stamp, target = play(env, log, args, rng, game)
        except TimeoutError as e:
            last = said(log)[-1][1] if said(log) else "nothing"
            raise TimeoutError(f"{e}; last said: {last[:120]}") from e
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        named = [t for s, t in said(log) if s <= stamp + 0.3 and CARD.search(t)]
        last = CARD.findall(named[-1])[-1]
        code = (RANKS[last[0]] + SUITS[last[1]]).lower()
        kept = kept_game(cache)
        if kept is None:
            return False, f"no game kept; last card said {code}"
        position, shoe = kept
        index = shoe.index(code) + 1 if code in shoe else None
        ok = index is not None and index <= position
        return ok, f"card {target} ({code}) at {index}, kept position {position}"
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--voice-change", action="store_true")
    parser.add_argument("--slow-ms", type=int, default=1500)
    parser.add_argument("--held-copy-rename", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    # -noreset: a server that starts afresh as its last client leaves turns
    # away a start that comes meanwhile.
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                               "-noreset", "-nolisten", "tcp"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    display = ":" + server.stdout.readline().decode().strip()
    rng = random.Random(args.seed)
    failed = 0
    try:
        for i in range(args.tries):
            try:
                ok, what = one_try(build, display, args, rng)
            except TimeoutError as e:
                ok, what = False, f"timed out: {e}"
            failed += 0 if ok else 1
            print(f"{i + 1:3d} {'ok  ' if ok else 'DEALT AGAIN' if 'kept position' in what else 'FAIL'} {what}",
                  flush=True)
    finally:
        server.terminate()
        server.wait()
    print(f"{args.tries - failed} of {args.tries} kills kept the card said")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
