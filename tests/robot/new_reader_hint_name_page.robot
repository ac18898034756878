# flags: --size 540x960
# On page 0 the hint waits for the name screen to go; once the corner is up a finger
# on the strip takes the sheet from there; once the reader has turned on past page 0
# the hint never plays again, also in a later run on the stored path.
store set VideoShowed true
relaunch
settle
drag 530 480 100 480 10   # to page 0 before the intro's wait is over
settle
seconds 7           # the name screen is up: no hint under it
state
type Ann
key Return
settle
state
seconds 6
frames 14           # the corner held at its highest
state
down 530 900        # the finger takes the lifted sheet where it is
frames 2
state
move 100 900
frames 2
up 100 900
settle
state
seconds 7
state
relaunch
settle
drag 10 480 400 480 8     # back to page 0
settle
seconds 7
state
