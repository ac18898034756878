# Turning onto death page 15 from 13, touching its scene (the cellar waits for that) and
# waiting for the death message to slide away;
# the sheet still holds 15 as its second page. Tilting to the map then closes the message
# at once and adds 13 again with mode 3, and the map shows 15 as a death marker.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
drag 1070 960 300 960 10
seconds 2.2
tap 1040 1860
seconds 10
state
tilt rotatedLeft
seconds 3
state
