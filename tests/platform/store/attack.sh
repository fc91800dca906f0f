#!/usr/bin/env bash
# The save folder under attack by the real game: SIGKILLs of a long autoplay at random moments (each followed
# at once by `profile show`, which then often meets the journal of the cut-off save), and two writers started
# together, on a played profile and on an empty folder.
# Usage: tests/platform/store/attack.sh VELMORA [kills] [races]     e.g. … build/normal/app/velmora 220 40
# Prints the figures; exits non-zero when a profile was torn or regressed, a level was lost, or a show failed.
set -uo pipefail
velmora=${1:?usage: attack.sh VELMORA [kills] [races]}
kills=${2:-220}
races=${3:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-attack.XXXXXX")
trap 'rm -rf "$work"' EXIT

# "Stage totalPlayTime" of a shown profile.
fields() { awk -F'[:,]' '/"Stage"/ { s = $2 } /"totalPlayTime"/ { t = $2 } END { printf "%d %s\n", s, t }' "$1"; }
asides() { find "$1" -maxdepth 1 -name 'save.db.corrupt-*' | wc -l; }

# --- kills -----------------------------------------------------------------------------------------------
dir=$work/kill
"$velmora" --data-dir "$dir" autoplay --levels 2 >/dev/null 2>&1
read -r stage played < <("$velmora" --data-dir "$dir" profile show 2>/dev/null > "$work/show.json"; fields "$work/show.json")
torn=0 regressed=0 showFailed=0 hot=0 defaults=0
for ((i = 1; i <= kills; i++)); do
  "$velmora" --data-dir "$dir" autoplay --levels 100000 --seed "$i" >/dev/null 2>"$work/play.err" &
  pid=$!
  sleep "$(awk -v s="$i" 'BEGIN { srand(s); printf "%.3f", 0.02 + rand() * 0.6 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$dir/save.db-journal" ] && hot=$((hot + 1))
  if ! "$velmora" --data-dir "$dir" profile show >"$work/show.json" 2>"$work/show.err"; then
    showFailed=$((showFailed + 1))
    continue
  fi
  read -r s t < <(fields "$work/show.json")
  [ "$s" -eq 1 ] && defaults=$((defaults + 1))
  # A torn file fails the page check or its checksum and goes aside at the next open.
  [ "$(asides "$dir")" -gt 0 ] && torn=$((torn + 1)) && rm -f "$dir"/save.db.corrupt-*
  if [ "$s" -lt "$stage" ] || awk -v a="$t" -v b="$played" 'BEGIN { exit !(a < b) }'; then
    regressed=$((regressed + 1))
  fi
  stage=$s played=$t
done
echo "kills: $kills SIGKILLs of autoplay; $hot left a journal for the show; $torn torn, $regressed regressed," \
  "$showFailed shows failed, $defaults shows of a new player; final stage $stage"

# --- two writers ---------------------------------------------------------------------------------------------
# Both at once: exactly one plays (exit 0), the other is refused (exit 3), and every level played is saved.
race() { # folder levels -> "statusA statusB"
  "$velmora" --data-dir "$1" autoplay --levels "$2" --seed 1 >/dev/null 2>"$work/a.err" &
  local a=$!
  "$velmora" --data-dir "$1" autoplay --levels "$2" --seed 2 >/dev/null 2>"$work/b.err" &
  local b=$!
  wait "$a"; local sa=$?
  wait "$b"; local sb=$?
  echo "$sa $sb"
}
lost=0 wrong=0 refusedLines=0 besideShows=0 besideFailed=0
dir=$work/race
"$velmora" --data-dir "$dir" autoplay --levels 6 >/dev/null 2>&1
for ((i = 1; i <= races; i++)); do
  "$velmora" --data-dir "$dir" profile show >"$work/show.json" 2>/dev/null
  read -r before _ < <(fields "$work/show.json")
  read -r sa sb < <(race "$dir" 5)
  winners=$(( (sa == 0) + (sb == 0) ))
  [ "$winners" -eq 1 ] && [ $((sa + sb)) -eq 3 ] || wrong=$((wrong + 1))
  refusedLines=$((refusedLines + $(cat "$work/a.err" "$work/b.err" | grep -c 'another velmora process is using the data folder')))
  "$velmora" --data-dir "$dir" profile show >"$work/show.json" 2>/dev/null
  read -r after _ < <(fields "$work/show.json")
  lost=$((lost + before + 5 * winners - after))
done
# Beside a running game the show still works.
"$velmora" --data-dir "$dir" autoplay --levels 400 >/dev/null 2>&1 &
game=$!
for ((i = 1; i <= 20; i++)); do
  sleep 0.05
  besideShows=$((besideShows + 1))
  "$velmora" --data-dir "$dir" profile show >/dev/null 2>&1 || besideFailed=$((besideFailed + 1))
done
wait "$game"
echo "races on a played profile: $races; $wrong without exactly one writer refused (exit 3), $refusedLines refusal" \
  "lines, $lost levels lost; $besideShows shows beside a running game, $besideFailed failed"

emptyWrong=0 emptyAside=0 emptyLost=0
for ((i = 1; i <= races; i++)); do
  dir=$work/empty-$i
  read -r sa sb < <(race "$dir" 2)
  [ $(( (sa == 0) + (sb == 0) )) -eq 1 ] && [ $((sa + sb)) -eq 3 ] || emptyWrong=$((emptyWrong + 1))
  emptyAside=$((emptyAside + $(asides "$dir")))
  "$velmora" --data-dir "$dir" profile show >"$work/show.json" 2>/dev/null
  read -r after _ < <(fields "$work/show.json")
  [ "$after" -eq 3 ] || emptyLost=$((emptyLost + 1))
  rm -rf "$dir"
done
echo "races on an empty folder: $races; $emptyWrong without exactly one writer refused, $emptyAside stores moved" \
  "aside, $emptyLost with levels lost"

[ $((torn + regressed + showFailed + defaults + wrong + lost + emptyWrong + emptyAside + emptyLost + besideFailed)) -eq 0 ]
