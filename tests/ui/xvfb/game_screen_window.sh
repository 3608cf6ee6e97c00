#!/usr/bin/env bash
# A real window under a virtual X server: the game starts on its desktop backend, its window
# appears, "New Game" is clicked, and a screenshot of the screen is kept in the build folder
# (looked at, not compared).
# Arguments: the game executable, the data directory, the file the screenshot goes to.
set -u
game="$1"
data="$2"
shot="$3"
for tool in xvfb-run xwd xwdtopnm pnmtopng pamcut ppmhist md5sum xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Every wait polls for what it waits for, up to a deadline: a busy machine only makes it
# slower, never wrong.
set -u
game="$1"; data="$2"; work="$3"; shot="$4"
unset IV_HEADLESS
"$game" --data="$data" --user="$work/user" --mute --scale=1 >"$work/game.log" 2>&1 &
pid=$!
deadline=$((SECONDS + 60))
alive() { kill -0 "$pid" 2>/dev/null; }
# The window's picture: its checksum, and the number of colours in it.
capture() { xwd -id "$window" -silent 2>/dev/null | xwdtopnm 2>/dev/null >"$work/frame.pnm"; }
colours() { ppmhist -noheader "$work/frame.pnm" 2>/dev/null | wc -l; }
# The map window's part only: the turn indicator below it is animated.
checksum() { pamcut -top 0 -height 364 "$work/frame.pnm" 2>/dev/null | md5sum | cut -d' ' -f1; }
# Polls until the window shows a picture of more than one colour, other than `$1`, whose map
# part stays the same over two captures (the screen is drawn whole).
wait_for_picture() {
  local before="$1" last=""
  while [ "$SECONDS" -lt "$deadline" ] && alive; do
    if capture && [ "$(colours)" -gt 1 ]; then
      local now
      now=$(checksum)
      if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then echo "$now"; return 0; fi
      last="$now"
    fi
    sleep 0.1
  done
  return 1
}
window=""
while [ "$SECONDS" -lt "$deadline" ] && alive; do
  window=$(xdotool search --name "Wargame 1939-1945" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
status=0
if [ -z "$window" ]; then
  echo "the game window did not appear"; cat "$work/game.log"; status=1
elif ! menu=$(wait_for_picture none); then
  echo "the main menu was not presented"; cat "$work/game.log"; status=1
else
  # "New Game" with its defaults (1939, both sides human) opens the game screen.
  xdotool mousemove --window "$window" 474 153 click 1
  if ! wait_for_picture "$menu" >/dev/null; then
    echo "the game screen was not presented"; cat "$work/game.log"; status=1
  else
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot" 2>/dev/null || status=1
  fi
fi
# A termination request ends the game in order, with status 0 and without a question.
if alive; then
  kill -TERM "$pid"
  for _ in $(seq 1 300); do alive || break; sleep 0.1; done
  if alive; then
    echo "the game did not end on SIGTERM"; kill -9 "$pid"; status=1
  fi
fi
wait "$pid"
ended=$?
if [ "$status" = 0 ] && [ "$ended" != 0 ]; then
  echo "the game ended with status $ended on SIGTERM"; cat "$work/game.log"; status=1
fi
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
