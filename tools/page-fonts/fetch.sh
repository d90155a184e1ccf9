#!/usr/bin/env bash
# Fetches the page fonts (Cinzel 700 Latin, Inter Variable upright in seven
# subsets) from the npm registry's fontsource packages into ui/fonts/, with
# their licence texts, and checks each file against the SHA-256 listed here.
# Run by hand when the fonts change; the build never downloads anything.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$repo/ui/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cinzel="@fontsource/cinzel@5.3.0"
inter="@fontsource-variable/inter@5.3.2"

# file in the package, file in ui/fonts, SHA-256
files=(
  "cinzel files/cinzel-latin-700-normal.woff2 cinzel-latin-700.woff2 8efa224fe70fef188a39c095e218b81fd31061809f2752537e33a9ec7b9c2263"
  "cinzel LICENSE cinzel-LICENSE.txt f5a242cf68ad6ebd0603b3359a74c593ca080318a681035be5296ba2c6b04ae6"
  "inter files/inter-latin-wght-normal.woff2 inter-latin.woff2 7607354f1c7c3affaa83d5efbc70b35528d5f4a9d2976f5537c21a5ffc9caa90"
  "inter files/inter-latin-ext-wght-normal.woff2 inter-latin-ext.woff2 8bfb02595f5ea5b0869793008207c2b3cd9f8bebb4760c53f761c23c5d80b110"
  "inter files/inter-cyrillic-wght-normal.woff2 inter-cyrillic.woff2 1edcfd00add24ab7d3d5615c581ebcfcb05f18490679092d25ed39551dba086c"
  "inter files/inter-cyrillic-ext-wght-normal.woff2 inter-cyrillic-ext.woff2 3dbdfc81234bd786067d769931f1d0906c68d28680f642b5a3f2de7b46abb0fe"
  "inter files/inter-greek-wght-normal.woff2 inter-greek.woff2 3200c2fa36ae1ea9bf3090889e9c3fb97cab4422df551400eb46c2dca3c93ae3"
  "inter files/inter-greek-ext-wght-normal.woff2 inter-greek-ext.woff2 9f4d457df581f97116a801ebbb317f42fd18c15362ac63622dcd783d757de798"
  "inter files/inter-vietnamese-wght-normal.woff2 inter-vietnamese.woff2 b3d4ae8f6a279afbc6693def1554dfdd725aa35e3fef0ded09e227c644a858be"
  "inter LICENSE inter-LICENSE.txt 3b0a5fca3d17942cde889069889dedbbbd075e9b599968c82a95f4d944e9b345"
)

cd "$work"
npm pack --silent "$cinzel" "$inter" >/dev/null
mkdir cinzel inter
tar -xzf fontsource-cinzel-*.tgz -C cinzel --strip-components=1
tar -xzf fontsource-variable-inter-*.tgz -C inter --strip-components=1

mkdir -p "$out"
status=0
for row in "${files[@]}"; do
  read -r pkg from to sum <<<"$row"
  got="$(sha256sum "$pkg/$from" | cut -d' ' -f1)"
  if [ "$got" != "$sum" ]; then
    echo "fetch.sh: $pkg/$from has SHA-256 $got, expected $sum" >&2
    status=1
    continue
  fi
  cp "$pkg/$from" "$out/$to"
done
exit $status
