# Page 3: the breath follows the finger. Held less than 1.25 s: in, held, out, and no
# thunder. Held longer: the impact plays once on channel 7, however long the hold, and
# the old man's eyes open (his face held on frame 49).
store set currentPath [0,0,105,0,1,2,106,3]
store set currentPathAccesMode [0,0,3,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
down 540 1300
seconds 1
state
up 540 1300
seconds 1
state
down 540 1300
seconds 2
state
seconds 4
state
up 540 1300
seconds 2
state
