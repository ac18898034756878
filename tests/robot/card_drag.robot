# Page 53: the memorial card dragged down to the bottom of the page, where the turning
# strip leaves room: it follows the finger and no turn starts. When the page is left
# (here for the map) the card goes back to where it lay over one second.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ann"
relaunch
settle
state
down 540 1300
move 540 1400
move 540 1600
move 540 1850
state
up 540 1850
frames 2
state
tilt rotatedLeft
frames 40
state
frames 15
state
frames 30
state
