# Fork 4 restored with no way chosen: a finger on the forward strip brings up the hint
# to choose. While it shows, the strips are off (a second touch does nothing) and the
# device cannot turn to the map; once it has slid away both come back and the fork is
# recorded again.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
down 1070 960
up 1070 960
seconds 2
state
down 1070 960
up 1070 960
tilt rotatedLeft
seconds 1
state
tilt default
seconds 4
state
