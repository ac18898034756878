# Forward turns from the intro page (screen 1080 wide). The finger starts 10 px inside
# the right edge, so the corner runs 10 px right of it.
store set userName "Ann"   # page 0 asks for nothing
settle
drag 1070 960 540 960 10    # released on the middle: falls back
settle
state
drag 1070 960 539 960 10    # released 1 px left of it: turns
settle
state
# The pass from the home corner: touched and released at once.
down 1070 960
up 100 960
frames 1
state
frames 13
state
frames 1
state
settle
# A finger held on the way, then lifted left of the middle: the pass takes it from there.
down 1070 1500
frames 1
move 900 1480
frames 1
move 700 1450
frames 1
move 500 1420
frames 1
move 380 1400
frames 2
state
up 380 1400
settle
state
