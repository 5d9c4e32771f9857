#!/usr/bin/env bash
# The viewer's own code never spins an event loop of its own to wait for something: inside one,
# timers and posted events (deferred deletions among them) run in the middle of whatever started
# the wait, and pull objects away from under it. Work that needs an answer takes it later, from
# the loop the application already runs. Modal dialogs run their own loop by design (exec()); a
# file that has a reason to go further is named below, with that reason.
#
# Fails, with a line per hit on stderr, when one of the words appears in a header or source file
# of the viewer outside the list - comments included, so the rule stays a plain grep.
# Usage: check-event-loops.sh [root]   (the source tree; the one holding this script by default)
set -euo pipefail

# The allowed files: "path|reason", the path relative to the source tree, one a line.
ALLOWED=(
)

WORDS='QEventLoop|processEvents|qWaitFor'
# The viewer's folders; tests/, bench/ and fuzz/ drive the program from outside and may wait.
FOLDERS=(app core i18n playback recordings map settings skin capture session)

cd "${1:-$(dirname "$0")/..}"

status=0
report() {
    echo "check-event-loops: $1" >&2
    status=1
}

declare -A allowed=()
for entry in "${ALLOWED[@]}"; do
    path=${entry%%|*}
    reason=${entry#*|}
    if [ "$path" = "$entry" ] || [ -z "${reason// /}" ]; then
        report "allow-list entry without a reason: $entry"
        continue
    fi
    allowed[$path]=1
done

present=()
for folder in "${FOLDERS[@]}"; do
    [ -d "$folder" ] && present+=("$folder")
done

used=()
if [ ${#present[@]} -gt 0 ]; then
    while IFS= read -r hit; do
        file=${hit%%:*}
        if [ -n "${allowed[$file]:-}" ]; then
            used+=("$file")
            continue
        fi
        report "$hit"
    done < <(grep -rnE --include='*.h' --include='*.cpp' "$WORDS" "${present[@]}" || true)
fi

# An entry whose file no longer needs it goes, so the list never outgrows what the code does.
for path in "${!allowed[@]}"; do
    if [[ ! " ${used[*]:-} " == *" $path "* ]]; then
        report "allow-list entry no longer needed: $path"
    fi
done

[ $status -eq 0 ] && echo "check-event-loops: no event loops of the viewer's own"
exit $status
