# Sourced by the install scripts. install_missing [APT-OPTION...] -- PACKAGE...
# installs those of the Debian packages that are not installed yet, as root
# or through sudo; with FORCE_UPDATE=1 the package lists are read again even
# when nothing is missing (after a new architecture was added).
install_missing() {
  local options=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local missing=() p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ ${#missing[@]} -gt 0 ] || [ "${FORCE_UPDATE:-0}" = 1 ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
      "${options[@]}" "${missing[@]}"
  fi
}
