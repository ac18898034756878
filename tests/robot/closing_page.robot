# A reading that has reached the last page: its closing words with the reader's name,
# the rating caption for this platform, the share button opening the share box, the
# rate button doing nothing where the book names no store page, and a turn only
# backwards, from the back strip.
store set userName "Ann"
store set VideoShowed true
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,78,80,116,82,84,86,88,90,92,94,95,96,117,97,98,118,99,100,101,119,102,120,103,104]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
relaunch
settle
state
tap 540 1326        # Share
seconds 3
state
tap 540 1392        # the box's Cancel
seconds 1
tap 540 1457        # Rate
frames 1
state
drag 1070 960 300 960 10   # no forward strip at the finger: nothing turns
settle
state
drag 10 960 600 960 10     # a swipe from the back strip
settle
state
