# The menu: the logo and the column answer nothing; "INFO" and "SHARE" open the credits
# and share boxes; nothing on the menu starts a drag.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
# The logo: map (240, 270); the column's background below it: map (240, 500).
tap 810 240
tap 580 240
drag 580 100 580 470 10
seconds 2
state
# The info button: map (252..444, 822..1014).
tap 162 348
seconds 3
state
tap 281 960         # the box's Cancel
seconds 1
# The share button: map (36..228, 822..1014).
tap 162 132
seconds 3
state
tap 108 960         # the box's Cancel
seconds 1
state
