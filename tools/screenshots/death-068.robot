# Screenshot of death page 68: the mere closing over the screen, hands going down, the lantern sinking.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,66]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ana"
relaunch
settle
tap 190 825
seconds 1
drag 535 480 150 480 10
seconds 0.8
tap 520 930
seconds 0.4
shot page068-death.png
