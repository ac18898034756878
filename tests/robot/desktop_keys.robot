# The arrow keys do what a finger on the strips would: nothing where a page gives no
# strip (back from the name page, forward from the last page), the hint to choose on a
# fork with no way chosen, and a turn where a strip is there.
store set userName "Ann"
store set VideoShowed true
relaunch
settle
key Right           # from the intro page to the name page
settle
state
key Left            # the name page's back strip is a sliver
settle
state
key Right
settle
state
key Left            # page 1 has a back strip: back to the name page
settle
state
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
relaunch
settle
state
key Right           # fork with no way chosen
frames 5
state
settle
state
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,78,80,116,82,84,86,88,90,92,94,95,96,117,97,98,118,99,100,101,119,102,120,103,104]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
relaunch
settle
state
key Right           # the last page's forward strip is a sliver
settle
state
key Left
settle
state
