# Page 18 read by torchlight: the light waits faint at the page centre, brightens under
# a finger, follows its moves over the page but not over the turning strip, and dims
# again when the finger lifts.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,12,14,107,16,17,18]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
down 300 500
seconds 0.5
state
move 320 520
move 400 1400
state
move 1075 700
state
up 400 1400
seconds 0.5
state
