# A fork restored from the store: no way is chosen, so a finger on the forward strip
# turns nothing; a tap on the left option chooses page 5, and the next drag turns to it.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
drag 1070 960 300 960 10
settle
state
tap 380 1650
settle
state
shot choice_fork.png
drag 1070 960 300 960 10
settle
state
