# Page 21: three flies buzz on channels 8, 9 and 10. A tap drops one: its channel plays
# the fall once instead of its buzz, the others keep buzzing. Turning the page silences
# all three. (The taps land where the state line says each fly is.)
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
tap 274 846
frames 2
state
seconds 2
state
tap 512 831
frames 2
state
drag 1070 960 300 960 10
settle
state
