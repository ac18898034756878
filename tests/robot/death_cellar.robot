# A death on page 15 reached from 13. The cellar scene arrives under the half-turned
# sheet; a touch on it in its first 1.5 s does nothing, a later one starts the death:
# the sheet rolls back 2 s after the touch, the hand on the glass and the message
# follow, and when the message has gone the reader stands on 13 again (path 13, 15, 13
# with modes 0, 1, 3), strips on, device free. Tilting during the death stays in the
# book; tilting afterwards shows the map. Reaching 15 again replays the whole death.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
drag 1070 960 300 960 10
seconds 0.6
state
# About a second after the scene came: too early.
seconds 0.5
tap 1040 1860
frames 1
state
seconds 0.6
tap 1040 1860
frames 1
state
tilt rotatedLeft
seconds 2.2
state
tilt default
seconds 1.2
state
seconds 6.5
state
tilt rotatedLeft
seconds 3
state
tilt default
seconds 3
drag 1070 960 300 960 10
seconds 2.2
tap 1040 1860
frames 1
state
seconds 10
state
