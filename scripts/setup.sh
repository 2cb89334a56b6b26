#!/usr/bin/env bash
# Installs the Debian packages Dustmark builds, runs and tests with, and only those missing.
# Runs as root, or through sudo; otherwise prints the apt-get line to run by hand.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # window, GL, fonts, images, sound
  libsdl2-dev libepoxy-dev libsdl2-ttf-dev fonts-dejavu-core libsdl2-image-dev libpng-dev libopenal-dev
  # physics, maths, documents, network, storage
  libbullet-dev libglm-dev libpugixml-dev libcurl4-openssl-dev libsqlite3-dev
  nlohmann-json3-dev libtweeny-dev libstb-dev libcli11-dev
  # tests, benchmarks, software rendering and a virtual display for window tests
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev xvfb xauth libgl1-mesa-dri libegl-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and this user cannot install them." >&2
  echo "setup: run as root:  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q || echo "setup: apt-get update failed; trying with the lists already here" >&2
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
