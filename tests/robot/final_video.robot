# Page 101 reached from 100: the final video plays over the page (only its frame shows)
# and the reader can neither turn nor tilt to the map; at the video's end (10 s) the
# text and the closing animation come up together, and 4 s after the animation arrived
# turning and tilting come back.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,78,80,116,82,84,86,88,90,92,94,95,96,117,97,98,118,99,100]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ann"
relaunch
tilt default
settle
drag 1070 960 300 960 10     # the turn onto 101
frames 12
state
seconds 5
shot final-video.png
drag 1070 960 300 960 10     # refused: the strips are off
tilt rotatedLeft             # refused: the device is locked
frames 12
state
tilt default
frames 126
state
frames 2
state
frames 118
state
frames 2
state
tilt rotatedLeft
frames 12
state
