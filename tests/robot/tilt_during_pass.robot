# The device turned on its side while a forward pass runs: the watcher reads the tilt
# during the pass, the page change at its end leaves the curtain alone, and the map shows.
store set currentPath [0,0,105,0,1,2]
store set currentPathAccesMode [0,0,3,0,0,0]
store set VideoShowed true
relaunch
settle
state
drag 1070 960 500 960 6
tilt rotatedLeft
frames 10
state
settle
state
tilt default
settle
state
