# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the system checks: what the screen shows of a window, against
# the window's own picture. Under a compositing window manager the screen
# shows the compositor's copy of the window, which can lag behind or miss
# what the program drew. Needs $work, ImageMagick's import and compare, and
# an X display whose root window holds the screen's picture (Xvfb; not a
# rootless XWayland).
#
#   screen_against_own WINDOW   sets differing (the share of the client area's
#                               pixels that differ between the screen and the
#                               window's own picture, in per cent, rounded
#                               up) and own_mean (the own picture's mean
#                               brightness, 0 to 100)
#   own_mean WINDOW             sets own_mean only

own_mean() {
  own_mean=
  import -silent -window "$1" "$work/own.png" 2>/dev/null || return 1
  own_mean=$(convert "$work/own.png" -colorspace Gray -format '%[fx:round(100*mean)]' info:)
}

screen_against_own() {
  local window=$1 x y w h pixels
  differing=
  read -r x y w h <<<"$(xwininfo -id "$window" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | tr '\n' ' ')"
  [ -n "$h" ] || return 1
  own_mean "$window" || return 1
  import -silent -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/screen.png" 2>/dev/null || return 1
  # compare prints the number of differing pixels (as a float) on stderr.
  pixels=$(compare -metric AE -fuzz 8% "$work/screen.png" "$work/own.png" null: 2>&1 | sed 's/ .*//')
  differing=$(awk -v p="$pixels" -v a=$((w * h)) 'BEGIN { d = 100 * p / a; printf "%d", (d == int(d)) ? d : int(d) + 1 }')
}
