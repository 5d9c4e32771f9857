#!/usr/bin/env bash
# The folders are layers: core/ and i18n/ at the bottom, the feature folders above them, app/ on
# top. The no-widget targets link no widget library, so the build itself keeps widgets out of
# them; this check keeps the top layer out of everything else and the bottom layer to itself.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report() {
    echo "check-layers: $1" >&2
    status=1
}

# Nothing outside app/ (and the tests and benchmarks that drive the whole program) includes app/.
while IFS= read -r line; do
    report "includes the top layer: $line"
done < <(grep -rn --include='*.h' --include='*.cpp' '#include "app/' \
             core i18n playback recordings map settings skin capture 2>/dev/null || true)

# The bottom layer includes nothing but itself and the other bottom folder.
while IFS= read -r line; do
    report "bottom layer reaches up: $line"
done < <(grep -rnE --include='*.h' --include='*.cpp' '#include "(playback|recordings|map|settings|skin|capture)/' \
             core i18n 2>/dev/null || true)

[ $status -eq 0 ] && echo "check-layers: layers are in order"
exit $status
