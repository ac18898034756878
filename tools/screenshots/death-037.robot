# Screenshot of death page 37: the child out of the wall, close, water pouring from its mouth.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,30,33,35]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ana"
relaunch
settle
drag 535 480 150 480 10
seconds 0.8
tap 520 930
seconds 2.8
shot page037-death.png
