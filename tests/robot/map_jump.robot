# A jump from the map to an earlier page: the map stays, the page plays behind it at the
# map's volume, the path gains the page with mode 1 and the strip glides to its node
# after a second; upright again, the reading goes on from there.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
state
# Page 3's node: map (1472, 431), the strip at -800; on this side screen x = 1080 - map y
# and screen y = map x + strip x.
tap 649 672
frames 1
state
seconds 0.9
state
settle
state
tilt default
seconds 3
settle
drag 1070 960 300 960 10
settle
state
