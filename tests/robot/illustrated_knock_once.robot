# Page 22: a tap on the boards and something knocks beneath them (the clip plays to 22
# and holds); taps after that do nothing until the next visit.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,18,20,22]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
tap 540 1700
frames 10
state
seconds 1
state
tap 540 1700
frames 10
state
seconds 2
state
