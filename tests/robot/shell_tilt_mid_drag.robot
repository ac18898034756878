# Turning the device on its side while a finger drags the sheet: the sheet falls
# back at once instead of hanging where the finger was, and the map opens.
store set currentPath [0,0,105,0,1,2,106,3,4,5]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0]
relaunch
tilt default
frames 10
down 1060 1800
move 900 1800
move 700 1800
frames 2
state
tilt rotatedLeft
frames 40
state
tilt default
frames 100
state
