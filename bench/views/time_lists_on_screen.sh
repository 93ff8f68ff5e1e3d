#!/bin/sh
# Starts the program on a virtual display in an installation that make_big_installation.sh made,
# logs in and confirms the day, then opens by keys, one after the other, the customer search's
# result list (a company search), the delivery-date list and the view of order 0200000 (500
# lines). The program runs once at a time on a machine, so runs of two builds go one after the
# other. Prints the seconds from the key that opens each to its window being shown, and leaves a
# screenshot of each in SHOTS.
#
#   bench/views/time_lists_on_screen.sh ZENTU ROOT SHOTS [DISPLAY-NUMBER]
set -eu
if [ $# -lt 3 ]; then
    echo "usage: $0 ZENTU ROOT SHOTS [DISPLAY-NUMBER]" >&2
    exit 2
fi
zentu=$1
root=$2
shots=$3
display=${4:-57}
export DISPLAY=":$display"
mkdir -p "$shots"
# A display another user has is left alone.
if [ -e "/tmp/.X$display-lock" ]; then
    echo "display $DISPLAY is in use: give another number" >&2
    exit 1
fi

Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
program=
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    kill "$wm" "$xvfb" 2>/dev/null || true
}
trap finish EXIT

now() { date +%s.%N; }

# Waits for a shown window titled exactly $1 (at most three minutes: start-up over a large
# installation is slow); prints the seconds since $2.
shown_after() {
    tries=0
    until xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 9000 ]; then
            echo "no window \"$1\"; the screen is in $shots/stuck.png" >&2
            import -window root "$shots/stuck.png"
            exit 1
        fi
        sleep 0.02
    done
    awk -v from="$2" -v to="$(now)" 'BEGIN { printf "%.2f", to - from }'
}

# Waits for the window titled $1 and lets it paint.
await() {
    shown_after "$1" "$(now)" >/dev/null
    sleep 1
}

shot() { import -window root "$shots/$1.png"; }

# Presses the Quit button of the shown window titled $1 (the lower right corner of the list
# windows), while it is shown.
quit_window() {
    while window=$(xdotool search --onlyvisible --name "^$1\$" | head -1) && [ -n "$window" ]; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove --window "$window" $((WIDTH - 45)) $((HEIGHT - 20)) click 1
        sleep 1
    done
}

"$zentu" "$root" >"$shots/program.log" 2>&1 &
program=$!

# Start-up: the note on the initial password, the login, the day's setup.
await "Your users need to be set up."
xdotool key Return
await "User Information Form"
xdotool type KB7
xdotool key Return Return
# The day's setup comes on the day's first start only, before the main window is shown.
tries=0
until xdotool search --onlyvisible --name "^MAIN RENT Order Entry\$" >/dev/null 2>&1; do
    if xdotool search --onlyvisible --name "^Daily Setup\$" >/dev/null 2>&1; then
        xdotool key Return Return
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 180 ]; then
        echo "no main window; the screen is in $shots/stuck.png" >&2
        import -window root "$shots/stuck.png"
        exit 1
    fi
    sleep 1
done
sleep 2

# The customer search by company, from Get An Order > Get Customer's Order.
xdotool key alt+g c
await "Locate A Customer"
search=$(xdotool search --onlyvisible --name "^Locate A Customer\$" | head -1)
xdotool mousemove --window "$search" 18 133 click 1
xdotool mousemove --window "$search" 244 60 click 1
xdotool type "PARTY 5"
start=$(now)
xdotool key Return
echo "customer search list: $(shown_after "Entries to Choose From" "$start") s"
sleep 1
shot customer-list
quit_window "Entries to Choose From"
if xdotool search --onlyvisible --name "^Locate A Customer\$" >/dev/null 2>&1; then
    xdotool key Escape
    sleep 1
fi

# The delivery-date list: Get An Order, its third bar.
xdotool key alt+g
sleep 1
xdotool key Down Down
start=$(now)
xdotool key Return
echo "delivery-date list: $(shown_after "Entries to Choose From" "$start") s"
sleep 1
shot delivery-date-list
quit_window "Entries to Choose From"

# The view of the 500-line order, from Get A Specific Order Number.
xdotool key alt+g n
await "Get a Specific Order"
xdotool type 0200000
# Enter in the number presses Get Order.
start=$(now)
xdotool key Return
echo "view of a 500-line order: $(shown_after "Order View Form" "$start") s"
sleep 1
shot order-view
