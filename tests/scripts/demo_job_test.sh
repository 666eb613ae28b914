#!/usr/bin/env bash
# scripts/demo-job as a job that must not hide its failures: it runs every
# command whatever `zanto-host help` lists, and the first command that fails
# stops it with a non-zero exit.
# Usage: demo_job_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() { # description, then a test command
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

# The build's programs, with a zanto-host whose help lists no command and
# which fails any run given the word $1.
programs() {
  local dir="$work/bin-$1"
  mkdir -p "$dir"
  ln -s "$bin"/* "$dir"/
  rm "$dir/zanto-host"
  cat >"$dir/zanto-host" <<SCRIPT
#!/usr/bin/env bash
[ "\${1:-}" = help ] && exit 0
for word in "\$@"; do
  [ "\$word" = "$1" ] && { echo "zanto-host: failing on purpose at $1" >&2; exit 3; }
done
exec "$bin/zanto-host" "\$@"
SCRIPT
  chmod +x "$dir/zanto-host"
  echo "$dir"
}

# Every command runs, although help lists none of them.
out="$work/all"
mkdir -p "$out"
"$src/scripts/demo-job" "$(programs no-such-word)" "$out" >"$work/all.log" 2>&1
status=$?
check "a clean run exits 0" [ "$status" -eq 0 ]
for f in mirror-morvane.txt mirror-dravolin.pdf clientes-agente-regiao.pdf clientes-agente-equipe.xlsx; do
  check "a clean run writes $f" [ -s "$out/$f" ]
done
check "a clean run lists the services" grep -q "^INFe " "$work/all.log"

# A failing layout stops the job there.
out="$work/stop"
mkdir -p "$out"
"$src/scripts/demo-job" "$(programs bremoza)" "$out" >"$work/stop.log" 2>&1
status=$?
check "a failed command fails the job" [ "$status" -ne 0 ]
check "the layout before it ran" [ -s "$out/mirror-morvane.txt" ]
check "no layout after it ran" [ ! -e "$out/mirror-quintavell.txt" ]
check "no report after it ran" [ ! -e "$out/clientes-agente-regiao.pdf" ]
check "the failure is in the log" grep -q "failing on purpose at bremoza" "$work/stop.log"

[ "$failed" -eq 0 ] || { echo "--- log of the clean run"; cat "$work/all.log"; echo "--- log of the stopped run"; cat "$work/stop.log"; }
exit "$failed"
