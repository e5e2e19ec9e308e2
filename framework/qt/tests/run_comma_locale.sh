#!/usr/bin/env bash
# Runs the numeric-locale test under a comma-decimal locale made with localedef.
# Usage: run_comma_locale.sh TEST_PROGRAM
set -euo pipefail
program=$1
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>/dev/null || [[ -d $locales/de_DE.UTF-8 ]]
LOCPATH=$locales LC_ALL=de_DE.UTF-8 QUOB_COMMA_LOCALE=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen \
  "$program" --gtest_filter='NumericLocale.*'
