# Switching to Spanish on the map: the store, the book text, every page rebuilt in Spanish
# (the current one again with mode 3, so no new step), the flags and the label swapped.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
state
# The Spanish flag: map (132, 702); screen x = 1080 - map y, y = map x (the menu does not scroll).
tap 378 132
frames 1
state
shot map_language_es.png
settle
tilt default
seconds 3
settle
state
shot page_es.png
# The English flag (map (348, 702)) on the map again.
tilt rotatedLeft
seconds 3
settle
tap 378 348
frames 1
state
