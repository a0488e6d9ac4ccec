#!/usr/bin/env bash
# Installs a build tree into a staging folder (DESTDIR) and checks that every
# menu entry validates and points at installed files, that the trainers' links
# reach the program, that the icons exist at their sizes, and that the
# launcher behind the menu entries prepares each trainer's first start, and
# that the installed program finds the parts it loads on first use.
#
#   install_check.sh BUILD_DIR BINDIR DATADIR MANDIR VERSION LIBDIR   (installed paths)
set -uo pipefail
build=$1 bindir=$2 datadir=$3 mandir=$4 version=$5 libdir=$6

command -v desktop-file-validate >/dev/null || {
  echo "desktop-file-validate is missing: apt-get install desktop-file-utils" >&2
  exit 1
}

stage=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX")
trap 'rm -rf "$stage"' EXIT
root=$stage/root

passed=0 failed=0
check() {
  local what=$1; shift
  if "$@"; then
    passed=$((passed + 1)); echo "ok - $what"
  else
    failed=$((failed + 1)); echo "not ok - $what"
  fi
}

# Menu entry, program name, operation code of the first start.
entries=(
  "moltiplicazioni MOLTIPLICAZIONI 4"
  "moltiplicazioni-addizioni ADDIZIONI 1"
  "moltiplicazioni-sottrazioni SOTTRAZIONI 2"
  "moltiplicazioni-divisioni DIVISIONI 5"
  "moltiplicazioni-addizioni-sottrazioni ADDIZIONI-SOTTRAZIONI 3"
  "moltiplicazioni-moltiplicazioni-divisioni MOLTIPLICAZIONI-DIVISIONI 6"
  "moltiplicazioni-quattro-operazioni QUATTRO-OPERAZIONI 7"
)
icon_sizes="16 22 24 32 48 64 128 256"

if ! DESTDIR=$root cmake --install "$build" >"$stage/install.log" 2>&1; then
  cat "$stage/install.log"
  echo "not ok - cmake --install into a staging folder"
  exit 1
fi

value() { sed -n "s/^$2=//p" "$1" | head -n 1; }
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
same_file() { [ "$(readlink -f "$1")" = "$(readlink -f "$2")" ]; }
validates() { local out; out=$(desktop-file-validate "$1" 2>&1) && [ -z "$out" ] || { echo "$out"; return 1; }; }
has_categories() { local c; c=";$(value "$1" Categories)"; [[ $c == *";Education;"* && $c == *";Math;"* ]]; }
icons_complete() {
  local icon=$1 size ok=0 png
  [ -s "$root$datadir/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no SVG for $icon"; ok=1; }
  for size in $icon_sizes; do
    png=$root$datadir/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then echo "missing $png"; ok=1
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then echo "$png is $(png_size "$png")"; ok=1
    fi
  done
  return $ok
}

program=$root$bindir/MOLTIPLICAZIONI
check "the program is installed as MOLTIPLICAZIONI" is_elf "$program"

installed=$(cd "$root$datadir/applications" && ls -- *.desktop | sort | tr '\n' ' ')
wanted=$(for e in "${entries[@]}"; do set -- $e; echo "$1.desktop"; done | sort | tr '\n' ' ')
check "exactly the seven menu entries are installed" [ "$installed" = "$wanted" ]

for e in "${entries[@]}"; do
  set -- $e
  id=$1 name=$2 code=$3
  desktop=$root$datadir/applications/$id.desktop
  [ -f "$desktop" ] || continue
  check "$id: desktop-file-validate finds nothing to say" validates "$desktop"
  check "$id: an application with a name, not in a terminal" \
    [ "$(value "$desktop" Type)" = Application -a -n "$(value "$desktop" Name)" -a "$(value "$desktop" Terminal)" = false ]
  check "$id: in Education and Math" has_categories "$desktop"
  check "$id: the window class is $name, as the program sets it" [ "$(value "$desktop" StartupWMClass)" = "$name" ]

  read -r launcher arg_name arg_code extra <<<"$(value "$desktop" Exec)"
  check "$id: starts the launcher for $name with code $code" \
    [ "$arg_name" = "$name" -a "$arg_code" = "$code" -a -z "${extra:-}" ]
  check "$id: the launcher is installed at the path in Exec" \
    [ "${launcher:0:1}" = / -a -f "$root$launcher" -a -x "$root$launcher" ]
  check "$id: $name is installed and is the program" same_file "$root$bindir/$name" "$program"
  check "$id: icon $(value "$desktop" Icon) in every size" icons_complete "$(value "$desktop" Icon)"
  man=$root$mandir/man1/$name.1.gz
  check "$id: manual page for $name" eval 'gzip -t "$man" 2>/dev/null'
done

# Debian's rules for a native package's changelog: changelog.gz, its newest
# entry this version, compressed without a name or time stamp in the header.
changelog=$root$datadir/doc/moltiplicazioni/changelog.gz
check "the Debian changelog is installed compressed" eval 'gzip -t "$changelog" 2>/dev/null'
check "its newest entry is version $version" \
  [ "$(gzip -dc "$changelog" 2>/dev/null | head -n 1 | cut -d' ' -f1,2)" = "moltiplicazioni ($version)" ]
check "its gzip header has no file name or time stamp" \
  [ "$(od -An -tx1 -j3 -N5 "$changelog" 2>/dev/null | tr -d ' \n')" = 0000000000 ]

# The register and printing are modules of the program, loaded on first use
# from its library folder: the installed program opens its register once its
# main screen's curtains have opened.
for module in moltiplicazioni-registro moltiplicazioni-stampa; do
  check "the module $module is installed" is_elf "$root$libdir/moltiplicazioni/$module.so"
done
opens_register() {
  local home=$stage/register-home
  mkdir -p "$home/work" && chmod 700 "$home"
  (cd "$home/work" && HOME=$home XDG_DATA_HOME= XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=offscreen \
    exec "$program" >"$stage/program.log" 2>&1) &
  local pid=$! i
  for i in $(seq 1 100); do
    [ -s "$home/.local/share/moltiplicazioni/registro.sqlite" ] && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$home/.local/share/moltiplicazioni/registro.sqlite" ] || { cat "$stage/program.log"; return 1; }
}
check "the installed program opens its class register" opens_register

# From here the program is replaced by a stand-in that records the name it was
# started under and its folder, so the launcher can be run without a display.
launcher=$root$(value "$root$datadir/applications/moltiplicazioni.desktop" Exec | cut -d' ' -f1)
rm -f "$program"
cat >"$program" <<'STANDIN'
#!/bin/sh
printf '%s\n%s\n' "$(basename "$0")" "$(pwd)" > "$RECORD"
STANDIN
chmod +x "$program"
export RECORD=$stage/record

# Runs the menu entry's command with its launcher taken from the staging folder.
start_entry() {
  local id=$1; shift
  local exec
  exec=$(value "$root$datadir/applications/$id.desktop" Exec)
  rm -f "$RECORD"
  env "$@" "$root${exec%% *}" ${exec#* } >"$stage/launcher.log" 2>&1
}
recorded() { [ -f "$RECORD" ] && [ "$(cat "$RECORD")" = "$(printf '%s\n%s' "$1" "$2")" ]; }
hex() { od -An -tx1 "$1" | tr -d ' \n'; }

data=$stage/data
for e in "${entries[@]}"; do
  set -- $e
  id=$1 name=$2 code=$3
  folder=$data/moltiplicazioni/$name
  start_entry "$id" XDG_DATA_HOME="$data" HOME="$stage/nohome"
  check "$id: $name starts in its own folder under the data folder" recorded "$name" "$folder"
  # blank, code, blank, blank, group 1, blank, CR, LF
  check "$id: first start writes code $code and group 1" \
    [ "$(hex "$folder/$name.dat" 2>/dev/null)" = "203${code}202031200d0a" ]
done

printf ' 5  2 \r\n' >"$data/moltiplicazioni/ADDIZIONI/ADDIZIONI.dat"
start_entry moltiplicazioni-addizioni XDG_DATA_HOME="$data"
check "a settings file already there is left as it is" \
  [ "$(hex "$data/moltiplicazioni/ADDIZIONI/ADDIZIONI.dat")" = "2035202032200d0a" ]
check "and the trainer starts all the same" recorded ADDIZIONI "$data/moltiplicazioni/ADDIZIONI"

mkdir -p "$stage/home"
start_entry moltiplicazioni-divisioni -u XDG_DATA_HOME HOME="$stage/home"
check "without XDG_DATA_HOME the folder is under ~/.local/share" \
  recorded DIVISIONI "$stage/home/.local/share/moltiplicazioni/DIVISIONI"
start_entry moltiplicazioni-divisioni XDG_DATA_HOME=relative/path HOME="$stage/home"
check "a relative XDG_DATA_HOME is ignored, as the base directory rules say" \
  recorded DIVISIONI "$stage/home/.local/share/moltiplicazioni/DIVISIONI"

touch "$stage/a-file"
(cd "$stage" && start_entry moltiplicazioni-sottrazioni XDG_DATA_HOME="$stage/a-file")
check "when the folder cannot be made the trainer still starts" recorded SOTTRAZIONI "$stage"

for args in "ADDIZIONI" "ADDIZIONI 8" "ADDIZIONI x" "../bin/ADDIZIONI 1" "ADDIZIONI 1 2"; do
  rm -f "$RECORD"
  XDG_DATA_HOME=$data "$launcher" $args >/dev/null 2>&1
  rc=$?
  check "launcher refuses '$args' without starting anything" [ $rc -eq 2 -a ! -e "$RECORD" ]
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
