#!/usr/bin/env bash
# Plays unattended games in parallel and prints a table of how they ended.
#   soak.sh WARGAME OUT_DIR [GAMES] [JOBS]
# Game i (seeds 1..GAMES) plays scenario (i-1)%4+1 with the Allied level ((i-1)/4)%8+1 and
# the Axis level (i-1)%8+1, with the soundness checks on and its input recorded, so any game
# can be played again from OUT_DIR/game-i.rec (wargame --replay=...).
set -u
wargame=${1:?the game executable}
out=${2:?the output folder}
games=${3:-100}
jobs=${4:-$(nproc 2>/dev/null || echo 4)}
# Real seconds a game may take before it counts as hung (a loop that posts nothing).
limit=${SOAK_GAME_SECONDS:-600}

mkdir -p "$out"
rm -f "$out"/game-*.txt

play_one() {
  local i=$1
  local scenario=$(( (i - 1) % 4 + 1 ))
  local allied=$(( (i - 1) / 4 % 8 + 1 ))
  local axis=$(( (i - 1) % 8 + 1 ))
  local user="$out/user-$i"
  mkdir -p "$user"
  timeout "$limit" "$wargame" --autoplay="$scenario" --allied-level="$allied" --axis-level="$axis" \
    --seed="$i" --check --user="$user" --record="$out/game-$i.rec" >"$out/game-$i.log" 2>&1
  local status=$?
  local line
  line=$(grep '^autoplay ' "$out/game-$i.log" | tail -n 1)
  if [ "$status" = 124 ] && [ -n "$line" ]; then
    line="${line/ end=quit/ end=hung}"
  fi
  if [ -z "$line" ]; then
    if [ "$status" = 124 ]; then
      line="autoplay seed=$i end=hung (no results after ${limit} s)"
    else
      line="autoplay seed=$i end=crash (status $status, no results line)"
    fi
  fi
  echo "$line status=$status" >"$out/game-$i.txt"
}
export -f play_one
export wargame out limit

seq 1 "$games" | xargs -P "$jobs" -I{} bash -c 'play_one {}'

victory=0; stall=0; invariant=0; other=0
failures=()
for i in $(seq 1 "$games"); do
  line=$(cat "$out/game-$i.txt")
  case "$line" in
    *" end=victory"*) victory=$((victory + 1)) ;;
    *" end=stall"*) stall=$((stall + 1)); failures+=("seed $i: ${line#autoplay }") ;;
    *" end=invariant"*) invariant=$((invariant + 1)); failures+=("seed $i: ${line#autoplay }") ;;
    *) other=$((other + 1)); failures+=("seed $i: ${line#autoplay }") ;;
  esac
done

printf '%-28s %5s\n' "games" "$games"
printf '%-28s %5s\n' "ended by victory level" "$victory"
printf '%-28s %5s\n' "ended by stall" "$stall"
printf '%-28s %5s\n' "ended by invariant" "$invariant"
printf '%-28s %5s\n' "crashed, hung or quit" "$other"
for f in "${failures[@]}"; do echo "  $f"; done
[ "$victory" = "$games" ]
