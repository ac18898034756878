# On 14 of the path ..., 10, 12, 14: a forward drag held half way (the screenshot of a
# turn) and let go right of the middle; then a swipe from the left strip turns back to
# 12, and a second one skips the steps of 14 and 12 and reaches 10.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,12,14]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0]
relaunch
settle
down 1070 1500
frames 1
move 900 1480
frames 1
move 700 1450
frames 1
move 500 1420
frames 1
move 300 1400
frames 2
shot turn-half-way.png
state
move 700 1400
frames 1
up 700 1400
settle
state
drag 40 960 700 960 5
frames 1
state
settle
state
drag 40 960 700 960 5
settle
state
