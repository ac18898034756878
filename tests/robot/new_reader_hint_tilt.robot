# flags: --size 540x960
# A new reader tilts the device while the hint has the corner up on page 0: the corner
# goes down at once, the map opens as ever, and back in the book the hint does not
# play again on that page.
store set VideoShowed true
store set userName "Ann"
relaunch
settle
drag 530 480 100 480 10   # to page 0, the name already given
settle
tap 270 300         # the wait starts from here
seconds 6
frames 6            # the corner on its way up
state
tilt rotatedLeft
settle
state
tilt default
settle
seconds 7
state
