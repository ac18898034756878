# flags: --load-frames 120
# Page 8 left before its animation arrives: the copy on its way is dropped, and on the
# way back the page shows its snapshot and fetches a fresh copy.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
frames 40
state
drag 1070 960 300 960 10
settle
state
drag 10 960 900 960 10
frames 30
state
frames 100
state
settle
state
