#!/usr/bin/env bash
# Soak run: the game headless with random input in the hub for SECONDS of
# wall time (a sanitizer build), from a data directory past the first run.
# Every minute it prints the game's status line (resident size, live and
# active objects, objects parked in pools); at the end it stops the game
# with SIGTERM and fails on a sanitizer report, a crash, or an exit that
# came before the time was up.
#   usage: tools/soak.sh GAME SECONDS [SEED]
set -u
exe="$1"; seconds="$2"; seed="${3:-1}"
work=$(mktemp -d "${TMPDIR:-/tmp}/skycaster-soak.XXXXXX")
data="$work/data"; log="$work/game.out"
mkdir -p "$data"
# Consent given, past the skin selector, intro seen: "LoadingScene" goes to the hub.
saves='{"collectedDropTypes":[],"resourcesCollected":[],"softCurrencyAmount":0,"hardCurrencyAmount":0,'
saves+='"currentLevelNumber":1,"currentPlayerLevel":1,"currentPlayerExp":0,"currentInventorySize":0,'
saves+='"sessionNumber":1,"deathsCounter":0,"playerUpgrades":[],"timeInStealth":0,"currentWeapon":0,'
saves+='"collectedWaySlots":[]}'
sqlite3 "$data/prefs.sqlite" \
  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);
   INSERT INTO prefs VALUES('PlayerConsent', 'int', 1), ('PlayedIntroKey', 'int', 1),
                            ('playerSaves', 'string', '$saves');" || exit 1

echo "soak: ${seconds} s of random input (seed ${seed}) in the hub; output in $log"
"$exe" --headless --scene LoadingScene --random-input "$seed" --data-dir "$data" >"$log" 2>&1 &
pid=$!
start=$SECONDS
minute=0
while kill -0 "$pid" 2>/dev/null && [ $((SECONDS - start)) -lt "$seconds" ]; do
  sleep 1
  elapsed=$((SECONDS - start))
  if [ $((elapsed / 60)) -gt "$minute" ] || [ "$elapsed" -ge "$seconds" ]; then
    minute=$((elapsed / 60))
    kill -USR1 "$pid" 2>/dev/null
    sleep 1
    line=$(grep '^status:' "$log" | tail -n 1)
    echo "soak: ${elapsed} s: ${line#status: }"
  fi
done
early=0
if kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid"; else early=1; fi
wait "$pid"
code=$?
reports=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log")
grep '^Headless run' "$log"
if [ "$reports" -gt 0 ] || [ "$code" -ne 0 ] || [ "$early" -eq 1 ]; then
  echo "soak: FAILED (exit code $code, sanitizer reports $reports$([ "$early" -eq 1 ] && echo ', ended early')); see $log"
  exit 1
fi
echo "soak: passed: no sanitizer report, the game stopped cleanly"
rm -rf "$work"
