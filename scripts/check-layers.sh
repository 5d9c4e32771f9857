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

# The no-widget libraries include no widget header: neither Qt's widget module nor a form made
# for the widget layer (*_ui). Their folders hold widget windows beside them, in targets of their
# own; those files are told apart by the widget library they use.
no_widget_sources() {
    local target_dir
    for target_dir in core i18n session; do
        find "$target_dir" -name '*.h' -o -name '*.cpp'
    done
    # The feature folders' no-widget targets: the files their CMakeLists names in a
    # target without "_ui" in its name.
    local folder
    for folder in playback recordings map settings capture; do
        awk -v dir="$folder" '
            /add_library\(/ { inside = ($0 !~ /_ui[ )]/); }
            inside { for (i = 1; i <= NF; ++i) { f = $i; gsub(/[()]/, "", f); if (f ~ /\.(h|cpp)$/) print dir "/" f } }
            /\)/ { inside = 0 }
        ' "$folder/CMakeLists.txt"
    done
}
while IFS= read -r file; do
    [ -f "$file" ] || continue
    while IFS= read -r line; do
        report "a no-widget library includes a widget header: $file:$line"
    done < <(grep -nE '#include [<"](QtWidgets|Q(Widget|Dialog|MainWindow|PushButton|Label|LineEdit|TextEdit|Application|AbstractButton|MessageBox|FileDialog|ScrollBar|Slider)\b)|#include "[^"]*_ui\.h"|#include "ui_' "$file" || true)
done < <(no_widget_sources | sort -u)

[ $status -eq 0 ] && echo "check-layers: layers are in order"
exit $status
