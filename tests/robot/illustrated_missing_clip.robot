# Pages whose files are missing show what they have and let the reader go on: page 8
# without its snapshot still plays its animation; page 9 without its animation keeps
# its snapshot, and the page turns on as ever.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
state
store set currentPath [0,0,105,0,1,2,106,3,4,5,7]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0]
relaunch
settle
drag 1070 960 300 960 10
settle
state
shot missing_clip_page9.png
drag 1070 960 300 960 10
settle
state
