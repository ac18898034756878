# Page 87 reached from 85: the death runs from the page's start. 3 s in the sheet rolls
# back (1 s) and the turning strips go off; 2 s later they come back and the scene is
# released, while the message (loaded at 2.5 s) is still on the screen.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,79,81,83,85]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
drag 1070 960 300 960 10
seconds 0.6
state
seconds 2.6
state
seconds 1.6
state
seconds 0.4
state
seconds 2
state
