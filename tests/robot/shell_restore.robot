# Start-up restores of a saved reading path: one ending on fork 4, one ending on death
# page 15 reached from 13.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
relaunch
state
# No way is chosen on the fork, so a finger on the strip starts no turn.
drag 1070 960 300 960 10
settle
state
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13,15]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,1]
relaunch
state
