# The credits box over the map, opened with the information badge, the device on its
# left side.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
tap 81 174
seconds 3
shot credits-box.png
