# Page 58: the knothole. A finger held on it closes in on the hole and the wind's
# whistle fades in on channel 7 over 2 s; lifting it draws back and fades the whistle
# out over 2 s while the loop runs on silent. A new touch starts the sound over from its
# beginning with a new fade-in.
store set currentPath [0,0,105,0,1,58]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
down 540 1012
frames 15
state
seconds 2
state
up 540 1012
frames 3
state
seconds 2.5
state
seconds 1
down 540 1012
frames 3
state
up 540 1012
