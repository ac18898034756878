# The pages on a 1440x3200 screen: every text box and choice label of pages 2, 4 and 13
# lies inside the screen.
# flags: --size 1440x3200
store set userName "Ann"
store set VideoShowed true
store set currentPath [0,0,105,0,1,2]
store set currentPathAccesMode [0,0,3,0,0,0]
relaunch
settle
state
shot page2.png
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
relaunch
settle
state
shot page4.png
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0]
relaunch
settle
state
shot page13.png
