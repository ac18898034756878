# A restart confirmed while the device lies on its side waits until it is upright; 3 s
# later the restarting animation fades out over 1 s and the book starts over at the
# intro with everything forgotten. Twice in a row, the second time from a fresh reading.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set userName "Ann"
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
# The Start button: map (448..832, 335..527), the strip at -160.
tap 649 500
frames 1
state
seconds 1
alert 0
frames 1
state
# Still on its side five seconds later: nothing has happened.
seconds 5
state
tilt default
frames 37
state
frames 1
state
frames 89
state
frames 1
state
frames 29
state
settle
state
# A new reading: the intro, page 0 with a name, the map, and a second restart.
store set userName "Bo"
drag 1070 960 300 960 10
settle
tilt rotatedLeft
seconds 3
settle
state
# The strip at 0 now.
tap 649 660
seconds 1
alert 0
frames 1
tilt default
seconds 7
settle
state
