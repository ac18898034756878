# Screenshot of death page 87: the causeway lanterns going under the rising water.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,79,81,83,85]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ana"
relaunch
settle
drag 535 480 150 480 10
seconds 1.9
shot page087-death.png
