#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given seconds.
#   run.sh BUILD_DIR DATA_DIR SECONDS FINDINGS_DIR
# Seeds are made fresh from the data set into BUILD_DIR/fuzz-seeds; each target's corpus grows
# in BUILD_DIR/fuzz-corpus/<target> from run to run. The input of a crash, a leak or a hang is
# kept as FINDINGS_DIR/<target>-crash-..., and the run ends with status 1 after all targets.
set -uo pipefail
build=$1 data=$2 seconds=$3 findings=$4
[ -d "$data" ] || { echo "no data set at $data"; exit 2; }
mkdir -p "$findings" "$build/fuzz-corpus"
rm -rf "$build/fuzz-seeds"
"$build/bin/make_fuzz_seeds" "$data" "$build/fuzz-seeds" || exit 2

export IV_DATA_DIR=$(cd "$data" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "$build"/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$build/fuzz-seeds/$name"
  [ -d "$seeds" ] || seeds=
  echo "== $name: ${seconds}s"
  # stdout and stderr of the game are closed: every refused file prints its message.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
       -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" $seeds \
       >"$build/fuzz-$name.log" 2>&1; then
    failed+=("$name")
    tail -n 60 "$build/fuzz-$name.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|INFO: Done)" "$build/fuzz-$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs kept in $findings)"
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
