#!/usr/bin/env bash
# Installs the Debian packages the build needs that are missing, and any named as arguments (the fuzzer's
# compiler). Silent and fast when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang-format
  "$@"
)

# dpkg-query says nothing of packages it has never heard of, so look for each name in what it reports installed
installed=" $(dpkg-query -W -f='${Package}:${db:Status-Status} ' "${packages[@]}" 2>/dev/null || true) "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p:installed "* ]] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
