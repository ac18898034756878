# A restart cancelled: the curtain that faded in fades out over half a second and the
# reading stays where it was.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
tap 649 500
seconds 1
state
alert 1
frames 1
state
frames 13
state
frames 1
state
frames 1
state
