# flags: --size 540x960
# A new reader on the intro page who does not touch the screen is shown where the page
# turns: after 6 s the corner lifts a little and falls back, once. A touch restarts the
# wait; a touch during the lift cuts it short; nothing of the reading changes.
settle              # the intro video ends and the book shows
state
seconds 5
tap 270 300         # not on a strip: the wait starts again
seconds 5.5
state
seconds 0.5
frames 12           # the corner at its highest
state
shot hint.png
settle
state
seconds 7           # once on this page
state
relaunch            # a new run on the same page shows it again
settle
seconds 6
frames 6
tap 270 300         # a touch while the corner is up puts it down at once
state
drag 530 480 100 480 10   # and the page turns as ever
settle
state
