# A long reading for the map's screenshot: every page reached, then back to page 53 from
# the map and on through the causeway chapter, each turn leaving a thumbnail.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,78,80,116,82,84,86,88,90,92,94,95,96,117,97,98,118,99,100,101,119,102,120,103,104,105,4,6,8,10,12,14,17,18,20,22,24,26,28,31,34,36,38,40,42,45,42,27,30,33,35,37,35,65,66,68,66,77,79,81,83,85,87,85,86,89,91,93,91,10,13,15,13,36,39,41,40,43,46,48,50,41,66,69,70,53]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1,3,1,0,0,0,1,3,1,0,1,3,1,0,0,0,0,1,3,1,0,0,1,3,1,0,1,3,1,0,0,1,0,0,0,0,0,1,0,0,1]
store set userName "Ann"
store set VideoShowed true
relaunch
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
key Right
settle
state
tilt rotatedLeft
seconds 3
settle
state
shot map-late.png
