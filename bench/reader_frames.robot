# A reading as a reader turns it: forward turns through the forks (a tap on one way
# or the other at each), the hint to choose a way, a back turn and the way forward again, a
# tilt to the map and back. Started on page 1 of a reader who has given a name.
store set currentPath [0,0,105,0,1]
store set currentPathAccesMode [0,0,3,0,0]
store set userName "Ann"
store set VideoShowed true
relaunch
settle
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
# The hint: a touch on the forward strip at a fork with no way chosen.
down 1070 960
up 1070 960
seconds 3
settle
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
# A back turn, then forward again.
drag 10 960 900 960 8
settle
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
# To the map and back.
tilt rotatedLeft
seconds 3
settle
tilt default
seconds 3
settle
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
drag 1070 960 300 960 10
settle
tap 324 1651
frames 10
drag 1070 960 300 960 10
settle
tap 756 1651
frames 10
settle
state
