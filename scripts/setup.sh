#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or packs assets with.
# Quiet and quick when everything is already present; otherwise runs apt-get update first.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  # engine backends and data formats
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # desktop fullscreen: looking for an X window manager
  libx11-dev
  libpugixml-dev zlib1g-dev libzstd-dev libsqlite3-dev libcurl4-openssl-dev ca-certificates
  # screenshots written as JPEG (sharing)
  libjpeg-dev libpng-dev
  # framework: skeleton files of the spine node (JSON)
  nlohmann-json3-dev
  # platform bridge (JNI under a real JVM)
  default-jdk-headless
  # fonts: Latin and Chinese text
  fonts-dejavu-core fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb xauth openssl
  # checking the game in a real window: mouse and keys from the command line
  xdotool
  # test data: zstd-compressed tile maps
  zstd
  # asset pipeline: vector art, sounds
  sox python3-cairo python3-pil fonts-league-spartan fonts-comfortaa
  # asset pipeline: sound synthesis and MP3 (encode, decode in tests), particle textures, bitmap fonts
  python3-numpy lame libsox-fmt-mp3
  # level balance chart (leveltool balance)
  python3-matplotlib
  # desktop release: the man page, the menu entry's and metainfo's checks, the Debian package's
  # dependencies (dpkg-shlibdeps)
  help2man desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
