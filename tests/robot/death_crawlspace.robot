# Page 37 reached from 35: the child waits behind the plank until the scene is touched.
# The message loads 3 s after the touch, stays 3 s and slides away in 1 s, and only then
# does the sheet roll back (1 s), putting the child back where it waited.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,30,33,35]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
drag 1070 960 300 960 10
seconds 0.6
state
tap 1040 1860
frames 1
state
seconds 6.7
state
seconds 0.5
state
seconds 1
state
