#!/usr/bin/env bash
# A real window under a virtual X server: the game starts on its desktop backend, its window
# appears, "New Game" is clicked, and a screenshot of the screen is kept in the build folder
# (looked at, not compared).
# Arguments: the game executable, the data directory, the file the screenshot goes to.
set -u
game="$1"
data="$2"
shot="$3"
for tool in xvfb-run xwininfo xwd xwdtopnm pnmtopng xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
game="$1"; data="$2"; work="$3"; shot="$4"
unset IV_HEADLESS
"$game" --data="$data" --user="$work/user" --mute --scale=1 >"$work/game.log" 2>&1 &
pid=$!
found=0
for _ in $(seq 1 300); do  # up to 30 s on a loaded machine
  if xwininfo -root -tree 2>/dev/null | grep -q "Wargame 1939-1945"; then found=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
# The main menu first; "New Game" with its defaults (1939, both sides human) opens the game
# screen.
sleep 1
status=0
if [ "$found" = 1 ] && kill -0 "$pid" 2>/dev/null; then
  window=$(xdotool search --name "Wargame 1939-1945" | head -n 1)
  xdotool mousemove --window "$window" 474 153 click 1
  sleep 1.5
fi
if [ "$found" = 1 ] && kill -0 "$pid" 2>/dev/null; then
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot" 2>/dev/null || status=1
else
  echo "the game window did not appear"; cat "$work/game.log"; status=1
fi
# A close request only asks the exit question: the game is ended outright.
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$status"
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/inside.sh" "$game" "$data" "$work" "$shot"
status=$?
if [ "$status" = 0 ]; then
  size=$(stat -c %s "$shot" 2>/dev/null || echo 0)
  if [ "$size" -lt 2000 ]; then echo "the screenshot is empty"; exit 1; fi
  echo "screenshot: $shot ($size bytes)"
  echo "1 passed, 0 failed"
fi
exit "$status"
