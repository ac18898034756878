# Page 78: the normal text covers the negative one until 7 s into a visit, then fades
# out over 2 s. Left after 3 s and come back to, the page shows the normal text again
# and waits the whole 7 s anew.
store set currentPath [0,0,105,0,1,78]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
seconds 3
state
drag 1070 960 300 960 10
frames 40
state
drag 10 960 900 960 10
frames 40
state
seconds 5
state
seconds 4.5
state
