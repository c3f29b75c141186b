#!/bin/sh
# Builds the two Debian packages from the build tree, unpacks them into a
# scratch root and uses what they install: the tool, the window (offscreen),
# the menu entry, icon, manual pages and Help text, and the dependencies.
# Usage: check_deb.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
runtime=$(ls "$scratch"/out/quorvel_*.deb)
dev=$(ls "$scratch"/out/libostrel-dev_*.deb)

depends=$(dpkg-deb -f "$runtime" Depends)
case "$depends" in
  *libqt6widgets6*) ;;
  *) echo "quorvel does not depend on the Qt 6 widgets: '$depends'" >&2; exit 1 ;;
esac
case "$depends" in
  *"fonts-liberation2 | fonts-liberation"*) ;;
  *) echo "quorvel does not depend on a font with Arial's metrics: '$depends'" >&2; exit 1 ;;
esac
case "$depends" in
  *libproj[0-9]*) ;;
  *) echo "quorvel does not depend on PROJ: '$depends'" >&2; exit 1 ;;
esac
case "$(dpkg-deb -f "$dev" Depends)" in
  *libproj[0-9]*) ;;
  *) echo "libostrel-dev does not depend on PROJ" >&2; exit 1 ;;
esac
# ostrel writes GIS files through GDAL.
case "$depends" in
  *libgdal*) ;;
  *) echo "quorvel does not depend on GDAL: '$depends'" >&2; exit 1 ;;
esac

root="$scratch/root"
dpkg -x "$runtime" "$root"
dpkg -x "$dev" "$root"
for f in usr/bin/quorvel usr/bin/ostrel usr/share/quorvel/readtool.txt \
         usr/share/quorvel/ca_nrc_ntv1_can.tif usr/share/quorvel/ca_nrc_ntv1_can.README.md \
         usr/share/applications/quorvel.desktop \
         usr/share/icons/hicolor/scalable/apps/quorvel.svg \
         usr/share/man/man1/ostrel.1.gz usr/share/man/man1/quorvel.1.gz \
         usr/include/ostrel/geodesy/utm.h; do
  test -e "$root/$f" || { echo "missing in the packages: /$f" >&2; exit 1; }
done
for f in libostrel.a OstrelConfig.cmake ostrel.pc; do
  test -n "$(find "$root/usr/lib" -name "$f")" || { echo "missing in the packages: $f" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/quorvel.desktop"
fi
# The tool's manual page speaks of its commands, notations and exit statuses.
for word in batch CONVERT "Dominion Land Survey" "Exit status"; do
  gzip -dc "$root/usr/share/man/man1/ostrel.1.gz" | grep -q "$word" || { echo "the manual page of ostrel lacks $word" >&2; exit 1; }
done

"$root/usr/bin/ostrel" --version | grep -q "^ostrel "
# The installed tool shifts NAD27 to NAD83 with the installed grid.
"$root/usr/bin/ostrel" convert --from latlon --to latlon --from-datum NAD27 --to-datum NAD83 \
  "51.0 -114.0" | grep -q "shifted NAD27 -> NAD83" || {
  echo "the installed ostrel does not shift NAD27 to NAD83" >&2; exit 1; }

# The installed tool loads its GIS module from <libdir>/quorvel beside it.
test -n "$(find "$root/usr/lib" -path '*/quorvel/ostrel_gis_module.so')" || {
  echo "missing in the packages: <libdir>/quorvel/ostrel_gis_module.so" >&2; exit 1; }
"$root/usr/bin/ostrel" grid --system dls --area section --within 050-09W5 \
  --output "$scratch/grid.gpkg" 2>"$scratch/grid.log" || {
  echo "the installed ostrel cannot write a grid layer:" >&2; cat "$scratch/grid.log" >&2; exit 1; }
grep -q "^ostrel grid: 36 cells written to " "$scratch/grid.log" || {
  echo "the installed ostrel wrote another grid:" >&2; cat "$scratch/grid.log" >&2; exit 1; }

# The window opens offscreen and keeps running until stopped; its settings
# go to the user's configuration folder when the program's folder is not
# writable, beside the program otherwise.
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config"
set +e
timeout 3 "$root/usr/bin/quorvel" 2>"$scratch/window.log"
code=$?
set -e
if [ "$code" -ne 124 ]; then
  echo "the installed window stopped by itself with status $code" >&2
  cat "$scratch/window.log" >&2
  exit 1
fi
# Run by a user who cannot write the program's folder (as on a real
# install), the sizes land in that user's configuration folder. The window
# stores a size when it changes, so the run starts it at another size.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  rm -f "$root/usr/bin/quorvel.INI"  # written above, by root
  chmod -R a+rX "$scratch"
  mkdir "$scratch/nobody-config"
  chown nobody "$scratch/nobody-config"
  # A loaded machine may take a while to start the window: wait for the
  # file (up to a minute), then stop the window.
  stored="$scratch/nobody-config/quorvel/quorvel.INI"
  set +e
  su nobody -s /bin/sh -c "cd /tmp && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME='$scratch/nobody-config' exec timeout 60 '$root/usr/bin/quorvel' -qwindowgeometry 640x500" 2>"$scratch/nobody.log" &
  window=$!
  for _ in $(seq 600); do
    grep -q "^WIDTH=640" "$stored" 2>/dev/null && break
    kill -0 "$window" 2>/dev/null || break
    sleep 0.1
  done
  kill "$window" 2>/dev/null
  command -v pkill >/dev/null && pkill -u nobody -f "$root/usr/bin/quorvel"
  wait "$window" 2>/dev/null
  set -e
  grep -q "^WIDTH=640" "$stored" 2>/dev/null || {
    echo "the installed window kept no settings in the configuration folder" >&2
    cat "$scratch/nobody.log" >&2
    exit 1; }
  test ! -e "$root/usr/bin/quorvel.INI"
fi
echo "packages install and run: $(basename "$runtime") $(basename "$dev")"
