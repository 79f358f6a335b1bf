#!/usr/bin/env bash
# Signs Windows programs and installer packages in place (Authenticode, with
# Debian's osslsigncode), with the code-signing certificate the environment
# names:
#   SERINGUE_SIGN_PKCS12          the PKCS#12 file: certificate, private key
#                                 and best the certificates between it and
#                                 the authority Windows trusts
#   SERINGUE_SIGN_PASSWORD_FILE   the file holding the PKCS#12 password
#   SERINGUE_SIGN_TIMESTAMP_URL   optional: an RFC 3161 time-stamping
#                                 server, whose countersignature keeps the
#                                 signature valid once the certificate has
#                                 expired
#
#   scripts/sign-windows.sh FILE...     .exe or .msi files
#
# The password goes to osslsigncode as the file's name, never on a command
# line that any process of the machine may read, and is never printed. A
# file that cannot be signed as asked, the time stamp included, is left as it
# was and the script fails: a release is never half signed without a word.
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi
for variable in SERINGUE_SIGN_PKCS12 SERINGUE_SIGN_PASSWORD_FILE; do
  if [[ ! -r ${!variable:-} ]]; then
    echo "$variable must name a readable file" >&2
    exit 2
  fi
done

# The description is what Windows names the program in its prompts: the
# product's name, as the installer package's description gives it.
wxs=$(dirname "$0")/../packaging/windows/seringue.wxs
description=$(sed -n '/<Product /,/>/s/^ *Name="\(.*\)"$/\1/p' "$wxs")
options=(-pkcs12 "$SERINGUE_SIGN_PKCS12"
  -readpass "$SERINGUE_SIGN_PASSWORD_FILE"
  -h sha256 -n "$description")
if [[ -n ${SERINGUE_SIGN_TIMESTAMP_URL:-} ]]; then
  options+=(-ts "$SERINGUE_SIGN_TIMESTAMP_URL")
fi

for file in "$@"; do
  signed=$file.signed
  if ! osslsigncode sign "${options[@]}" -in "$file" -out "$signed" \
    >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "could not sign $file" >&2
    exit 1
  fi
  rm "$signed.log"
  # The signed file keeps the unsigned one's mode and time.
  chmod --reference="$file" "$signed"
  touch --reference="$file" "$signed"
  mv "$signed" "$file"
  echo "signed $file"
done
