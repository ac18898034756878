# Page 83: the lanterns hang at -30 and 60 degrees; the one at 60 let go swings back and
# forth, damped, and stops when its step falls under a thousandth of a degree; it can then
# be let go again. The other keeps still.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,79,81,83]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ann"
relaunch
settle
state
tap 602 309
frames 1
state
frames 30
state
frames 200
state
tap 1050 391
frames 1
state
