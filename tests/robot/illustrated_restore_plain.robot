# A reading restored on page 8: the first start request shows the snapshot only, the
# second fetches the animation, and the restore key ends at -1. A tap on the swing sets
# it swaying; it comes back to rest on frame 1.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
state
settle
state
tap 610 1200
frames 10
state
seconds 4
state
