#!/usr/bin/env bash
# Fetches the display font of the addon, Cinzel Bold, with its SIL Open Font
# License text, from the npm package @expo-google-fonts/cinzel (the only
# package of the npm registry or Debian found to ship Cinzel Bold as a TrueType
# file; @fontsource/cinzel has only web fonts). The files are committed; this
# script records where they came from and checks that they are unchanged.
#
#   addon/tools/fetch-cinzel.sh           fetch and install into Media/Fonts
#   addon/tools/fetch-cinzel.sh --check   fetch and compare with the committed files
set -euo pipefail

package="@expo-google-fonts/cinzel@0.4.2"
font_sha256="f606ab3a8a0a75863022676ea496478bb0f4d520ae8c40b6050df3d6dbffad20"

here="$(cd "$(dirname "$0")" && pwd)"
fonts="$here/../Zestwick/Media/Fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package" >/dev/null)
tar -xzf "$work"/*.tgz -C "$work"
font="$work/package/700Bold/Cinzel_700Bold.ttf"
licence="$work/package/LICENSE_FONT"

echo "$font_sha256  $font" | sha256sum --check --quiet

if [ "${1:-}" = "--check" ]; then
  cmp "$font" "$fonts/Cinzel-Bold.ttf"
  cmp "$licence" "$fonts/Cinzel-OFL.txt"
  echo "Cinzel Bold and its licence match $package"
else
  mkdir -p "$fonts"
  cp "$font" "$fonts/Cinzel-Bold.ttf"
  cp "$licence" "$fonts/Cinzel-OFL.txt"
  echo "installed Cinzel Bold and its licence from $package"
fi
