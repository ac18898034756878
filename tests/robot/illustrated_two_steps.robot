# Pages 62 and 63: one touch plays to a resting frame, the next plays on through to the
# end and back to frame 1; a touch while a step is playing does nothing. On 63 the pram
# (carro) rolls out by itself and is told on frame 7 to stop at its frame 59.
store set currentPath [0,0,105,0,1,62]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
down 540 1000
up 540 1000
frames 5
down 540 1000
up 540 1000
frames 30
state
down 540 1000
up 540 1000
frames 30
state
drag 1070 1500 300 1500 10
settle
state
down 540 1200
up 540 1200
frames 70
state
down 540 1200
up 540 1200
frames 40
state
