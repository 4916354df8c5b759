# Sourced by the browser benchmarks inside scripts/test-harness: a desktop with openbox and the
# accessibility bus turned on, local pages served from $work/www, and Debian's Chromium or
# Firefox ESR started on one of them with a profile of its own. The caller sets `work` (a
# temporary folder) and `pids` (an array of what to stop at the end).

export XDG_DATA_DIRS=${PINWELL_SYSTEM_DATA_DIRS:-/usr/share} XDG_CONFIG_DIRS=${PINWELL_SYSTEM_CONFIG_DIRS:-/etc/xdg}

now() { date +%s.%N | cut -c1-14; }
# Each line read, with the moment it came.
stamped() { exec python3 -u -c "import sys,time
for line in sys.stdin: print('%.3f %s' % (time.time(), line), end='', flush=True)"; }
until_true() { # seconds, command...
  local deadline=$(( $(date +%s) + $1 )); shift
  until "$@"; do [ "$(date +%s)" -ge $deadline ] && return 1; sleep 0.02; done
}

start_desktop() {
  openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
  until_true 10 gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress >/dev/null 2>&1
  gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
    org.a11y.Status IsEnabled "<true>" >/dev/null
}

# Serves $work/www on a free port of 127.0.0.1, kept in `port`.
serve_pages() {
  mkdir -p $work/www
  port=$((20000 + RANDOM % 20000))
  python3 -m http.server --bind 127.0.0.1 --directory $work/www $port >/dev/null 2>&1 & pids+=($!)
}

# The host a browser is given the local pages on: Firefox takes 127.0.0.1 for a search.
page_host() { [ "$1" = firefox ] && echo localhost || echo 127.0.0.1; }

start_browser() { # browser, address
  if [ "$1" = firefox ]; then
    mkdir -p $work/profile
    cat >$work/profile/user.js <<PREFS
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("extensions.update.enabled", false);
PREFS
    MOZ_ENABLE_WAYLAND=0 GNOME_ACCESSIBILITY=1 firefox-esr --profile $work/profile \
      "$2" >/dev/null 2>&1 & pids+=($!)
  else
    local sandbox=; [ "$(id -u)" = 0 ] && sandbox=--no-sandbox
    TMPDIR=$work chromium $sandbox --user-data-dir=$work/profile --no-first-run \
      --no-default-browser-check --disable-background-networking --disable-component-update \
      --disable-sync --disable-gpu --password-store=basic --force-renderer-accessibility \
      "$2" >/dev/null 2>&1 & pids+=($!)
  fi
}
