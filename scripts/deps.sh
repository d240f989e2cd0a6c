#!/usr/bin/env bash
# Installs the Debian 12 packages vranker builds and tests with, when missing.
set -euo pipefail
packages=(
  build-essential cmake g++ pkg-config
  libwxgtk3.2-dev libwxgtk-media3.2-dev
  libsndfile1-dev libcsound64-dev csound libfftw3-dev libsodium-dev libcurl4-openssl-dev
  libcpp-httplib-dev
  madplay gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  xvfb xauth xdotool libx11-dev imagemagick libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev sox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "run this as root once, or install sudo, so they can be installed" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
