# A death on the map: after dying on 15 the reading goes on from 13, and 15's node shows
# as a death marker that ignores taps while 10's answers. Then a second death, and the
# map asked for while the sheet still holds the death page: the message closes at once
# and 13 is added again with mode 3.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13,15,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,1,3]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
state
# 15's node: map (2240, 661), the strip at 1440 - 2112 = -672.
tap 419 1568
frames 2
state
shot map_death.png
# 10's node: map (1984, 546).
tap 534 1312
frames 2
state
