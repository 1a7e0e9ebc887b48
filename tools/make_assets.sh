#!/bin/sh
# Remakes everything under assets/ and manifest/default.json.
# When run as root, first installs the tools that only this generator needs (espeak-ng,
# sox, lame) with apt-get if they are missing; without them the pictures, WAVs, maps and
# credits are still made, and the spoken lines and MP3s are left as committed.
# Usage: tools/make_assets.sh [make_assets.py options, e.g. --contact /tmp/contact.png]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
for tool in espeak-ng sox lame; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends espeak-ng sox lame >/dev/null
  else
    echo "make_assets: missing$missing (run as root to install them); spoken lines and MP3s are kept as they are" >&2
  fi
fi
python3 "$here/make_assets.py" "$@"
python3 "$here/make_manifest.py"
