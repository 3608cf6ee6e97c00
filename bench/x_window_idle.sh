#!/usr/bin/env bash
# Whole-process figures of the game in a real X window (a virtual X server): the renderer it
# chose, start-up to the main menu, CPU while idle at the main menu and at the game screen
# (the turn indicator running), peak memory and threads, and whether a GL library is loaded.
# Usage: bench/x_window_idle.sh <game executable> <data directory> [--renderer=...]
set -u
game="$1"
data="$2"
shift 2
for tool in xvfb-run xwininfo xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 0; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
game="$1"; data="$2"; work="$3"; shift 3
unset IV_HEADLESS
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
start_ns=$(date +%s%N)
"$game" --data="$data" --user="$work/user" --mute --scale=2 "$@" >"$work/game.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  xwininfo -root -tree 2>/dev/null | grep -q "Wargame 1939-1945" && break
  sleep 0.01
done
up_ns=$(date +%s%N)
echo "window up after: $(( (up_ns - start_ns) / 1000000 )) ms (includes the first frame's wait)"
sleep 2
measure() {
  local what="$1" seconds="$2"
  local t0 t1
  t0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  awk -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$ticks" -v w="$what" \
    'BEGIN { printf "idle CPU at %s: %.2f %% of a core\n", w, (b - a) * 100 / hz / s }'
}
measure "the main menu" 10
window=$(xdotool search --name "Wargame 1939-1945" | head -n 1)
xdotool mousemove --window "$window" 948 306 click 1  # "New Game" at scale 2
sleep 3
measure "the game screen" 10
grep -E "VmHWM|Threads" "/proc/$pid/status"
if grep -qiE "libGL|libEGL|llvm|dri" "/proc/$pid/maps"; then
  echo "GL libraries loaded: $(grep -oiE '[^/]*(libGL|libEGL|llvm|_dri)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
else
  echo "GL libraries loaded: none"
fi
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$work/user/messages.log" 2>/dev/null
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1600x1200x24" "$work/inside.sh" "$game" "$data" "$work" "$@"
