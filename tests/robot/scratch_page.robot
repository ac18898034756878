# Page 44: a finger scratches the soot off the glass plate with the scratching sound on
# channel 7 while it moves; the scratches stay while the page is left for the map and
# entered again, and drawing is armed again there.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ann"
relaunch
settle
state
down 300 1000
move 400 1100
move 500 1200
move 600 1300
move 700 1300
state
up 700 1300
frames 2
state
tilt rotatedLeft
frames 60
state
tilt default
frames 90
state
down 300 1500
move 700 1500
up 700 1500
state
