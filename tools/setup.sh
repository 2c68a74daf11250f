#!/usr/bin/env bash
# Installs the Debian packages the build needs (tools/apt-packages.txt, plus any extra lists
# given as arguments) when they are missing. Quiet when everything is there already.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here/apt-packages.txt" "$@")

missing=()
for list in "${lists[@]}"; do
    while read -r line; do
        pkg="${line%%#*}"
        pkg="$(echo "$pkg" | tr -d '[:space:]')"
        [ -z "$pkg" ] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$list"
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq < /dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
