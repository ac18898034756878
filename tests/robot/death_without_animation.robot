# A death on page 15 reached from 13, in a copy of the book that lacks the cellar scene: the
# death runs on its timers from the page's start (roll-back at 2 s, the message loading
# 3 s after 2.4 s, on screen 3 s, gone in 1 s), and the reading goes on from 13. Tilting
# during the death stays in the book; afterwards it shows the map. Reaching 15 again
# runs the whole death again.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
drag 1070 960 300 960 10
seconds 1
state
seconds 1.5
state
tilt rotatedLeft
seconds 2
state
tilt default
seconds 6
state
tilt rotatedLeft
seconds 3
state
tilt default
seconds 3
drag 1070 960 300 960 10
seconds 1
state
settle
state
