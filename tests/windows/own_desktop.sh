# Sourced by the Windows end-to-end tests after lib.sh. Wine's desktop and
# its services belong to the wineserver, on the display they were started
# on: a test with an X server of its own ends the suite's wineserver and
# starts one whose desktop is on that X server, so that no window of the
# test is tied to another display's desktop (X errors on closing, windows
# never shown). At the end the suite's is started again on its own display.
#   own_wine_desktop        after start_x
#   end_own_wine_desktop    first thing in the EXIT trap
WINE_KEEPER=""
own_wine_desktop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p 60 >/dev/null 2>&1 || true
  # Started here, on nothing, they never hold the test's output open.
  sleep infinity | wine cmd.exe >/dev/null 2>&1 &
  WINE_KEEPER=$!
  wine cmd /c exit >/dev/null 2>&1 || true
}
end_own_wine_desktop() {
  [ -n "$WINE_KEEPER" ] || return 0
  kill "$WINE_KEEPER" 2>/dev/null
  wineserver -k >/dev/null 2>&1 || true
  WINE_KEEPER=""
  if [ -n "${TARVO_SUITE_DISPLAY:-}" ]; then
    DISPLAY="$TARVO_SUITE_DISPLAY" wineserver -p 600 >/dev/null 2>&1 || true
    (DISPLAY="$TARVO_SUITE_DISPLAY" setsid sh -c 'sleep 900 | wine cmd.exe' </dev/null >/dev/null 2>&1 &)
  fi
}
