#!/usr/bin/env bash
# Plays unattended games in parallel and prints a table of how they ended.
#   soak.sh WARGAME OUT_DIR [GAMES] [JOBS]
# Game i (seeds 1..GAMES) plays scenario (i-1)%4+1 with the Allied level ((i-1)/4)%8+1 and
# the Axis level (i-1)%8+1, with the soundness checks on. The same options and seed play the
# same game again; a game that fails is played once more with its input recorded (a whole
# game's recording takes hundreds of megabytes, so at most SOAK_RECORDINGS of them), kept as
# OUT_DIR/game-i.rec for wargame --replay=... . Any game is watched again in a window with its
# options and --watch; the table prints that command for each failure.
set -u
wargame=${1:?the game executable}
out=${2:?the output folder}
games=${3:-100}
jobs=${4:-$(nproc 2>/dev/null || echo 4)}
# Real seconds a game may take before it counts as hung (a loop that never pauses).
limit=${SOAK_GAME_SECONDS:-300}

mkdir -p "$out"
rm -f "$out"/game-*.txt

# The options of game i.
game_options() {
  local i=$1
  echo "--autoplay=$(( (i - 1) % 4 + 1 )) --allied-level=$(( (i - 1) / 4 % 8 + 1 ))" \
       "--axis-level=$(( (i - 1) % 8 + 1 )) --seed=$i --check"
}

# The command that plays game i again in a window, at the pace of its own waits.
watch_command() {
  echo "$wargame $(game_options "$1") --watch"
}

play_one() {
  local i=$1
  local user="$out/user-$i"
  rm -rf "$user"
  mkdir -p "$user"
  # shellcheck disable=SC2046
  timeout "$limit" "$wargame" $(game_options "$i") --user="$user" >"$out/game-$i.log" 2>&1
  local status=$?
  rm -rf "$user"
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
export -f play_one game_options
export wargame out limit

seq 1 "$games" | xargs -P "$jobs" -I{} bash -c 'play_one {}'

victory=0; stall=0; invariant=0; other=0
failures=()
watches=()
for i in $(seq 1 "$games"); do
  line=$(cat "$out/game-$i.txt")
  case "$line" in
    *" end=victory"*) victory=$((victory + 1)) ;;
    *" end=stall"*) stall=$((stall + 1)); failures+=("seed $i: ${line#autoplay }"); watches+=("$i") ;;
    *" end=invariant"*) invariant=$((invariant + 1)); failures+=("seed $i: ${line#autoplay }"); watches+=("$i") ;;
    *) other=$((other + 1)); failures+=("seed $i: ${line#autoplay }"); watches+=("$i") ;;
  esac
done

# The first failures that ended by themselves (a stall, a broken invariant, a crash) are
# played again with their input recorded; a hung game's recording would grow without end.
recorded=0
for f in "${failures[@]}"; do
  case "$f" in *" end=hung"*) continue ;; esac
  [ "$recorded" -lt "${SOAK_RECORDINGS:-5}" ] || break
  i=${f#seed }
  i=${i%%:*}
  user="$out/user-$i"
  mkdir -p "$user"
  # shellcheck disable=SC2046
  timeout "$limit" "$wargame" $(game_options "$i") --user="$user" --record="$out/game-$i.rec" >/dev/null 2>&1
  [ $? = 124 ] && rm -f "$out/game-$i.rec"
  rm -rf "$user"
  recorded=$((recorded + 1))
done

echo "watch a game again: $wargame --autoplay=SCENARIO --allied-level=A --axis-level=X" \
     "--seed=SEED --check --watch (the values of its line)"
printf '%-28s %5s\n' "games" "$games"
printf '%-28s %5s\n' "ended by victory level" "$victory"
printf '%-28s %5s\n' "ended by stall" "$stall"
printf '%-28s %5s\n' "ended by invariant" "$invariant"
printf '%-28s %5s\n' "crashed, hung or quit" "$other"
for k in "${!failures[@]}"; do
  echo "  ${failures[$k]}"
  echo "    watch: $(watch_command "${watches[$k]}")"
done
[ ${#failures[@]} = 0 ] || echo "recordings of the failures: $out/game-SEED.rec"
[ "$victory" = "$games" ]
