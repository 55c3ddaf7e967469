#!/bin/sh
# Removes what install.sh put in place; the files of the plug-in's user folder
# (your settings and controller map) stay.
exec "$(dirname "$0")/install.sh" --uninstall
