# Sourced by the scripts that build or pack what users get: the settings
# under which two builds of one commit give the same bytes, in any folder, at
# any time.
#
# The time every artefact records is the last commit's (or the caller's
# SOURCE_DATE_EPOCH): the compiler's __DATE__ in the framework's modules, the
# Debian package's members, the archives' entries.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && epoch=$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=$epoch
fi
# Zip entries hold local time; file modes must not depend on the checkout's.
export TZ=UTC
umask 022
