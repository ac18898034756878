# A book without the hint's animation: touching fork 4 with no way chosen takes the strips
# and the tilt for the hint, which cannot come; they come back at once and the reader can
# choose and turn.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
down 1070 960
up 1070 960
frames 2
state
tap 380 1650
drag 1070 960 300 960 10
settle
state
