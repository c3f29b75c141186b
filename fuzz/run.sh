#!/bin/sh
# Runs every fuzz target of build/fuzz for SECONDS each.
#   run.sh campaign SECONDS   grows the corpus in $FUZZ_CORPUS (outside the
#                             repository, ~/.cache/quorvel-fuzz by default)
#                             from the seeds and what it found before
#   run.sh smoke SECONDS      runs from the seeds only, leaving nothing behind
# FUZZ_RUNS, when set, also stops each target after that many executions;
# FUZZ_TARGETS, when set, names the targets to run (blank-separated);
# FUZZ_FLAGS, when set, adds libFuzzer flags (blank-separated, such as
# -max_len=512 to keep a long campaign's inputs small and quick).
# A target that finds a crash or a broken property stops the run with its
# input kept (the campaign's in $FUZZ_CORPUS, the smoke run's printed).
set -eu
mode=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
bin="$here/../build/fuzz/bin"
corpus_root=${FUZZ_CORPUS:-$HOME/.cache/quorvel-fuzz}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for exe in "$bin"/fuzz_*; do
  target=${exe##*/fuzz_}
  case " ${FUZZ_TARGETS:-$target} " in *" $target "*) ;; *) continue ;; esac
  seeds="$here/seeds/$target"
  dict="$here/dict/$target.dict"
  if [ "$mode" = campaign ]; then
    corpus="$corpus_root/$target"
    artifacts="$corpus_root/findings/$target-"
    mkdir -p "$corpus" "$corpus_root/findings"
  else
    corpus="$scratch/$target"
    artifacts="$scratch/$target-"
    mkdir -p "$corpus"
  fi
  set -- -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts" -timeout=10 -rss_limit_mb=4096
  [ -f "$dict" ] && set -- "$@" -dict="$dict"
  [ -n "${FUZZ_RUNS:-}" ] && set -- "$@" -runs="$FUZZ_RUNS"
  # shellcheck disable=SC2086 # the flags are meant to split at blanks
  [ -n "${FUZZ_FLAGS:-}" ] && set -- "$@" $FUZZ_FLAGS
  log="$scratch/$target.log"
  if ! "$exe" "$@" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    for f in "$artifacts"*; do
      [ -f "$f" ] && { echo "finding of $target: $f" >&2; od -c "$f" | head -n 20 >&2; }
    done
    echo "fuzz_$target: FAILED" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  echo "fuzz_$target: $runs runs in ${took:-$seconds}s, $cov"
done
