# Screenshot of death page 45: the reed-thing in Nell's shawl rising over the foot of the bed.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,18,20,22,24,26,28,31,34,36,38,40,42]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ana"
relaunch
settle
drag 535 480 150 480 10
seconds 1.9
shot page045-death.png
