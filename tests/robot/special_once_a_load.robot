# Page 91 plays its animation once a load: it runs to frame 281 and holds there; the turn
# to page 93 ends in that death, and back on page 91 the animation is not fetched or
# played again.
store set currentPath [0,0,105,0,1,91]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
seconds 10
state
drag 1070 960 300 960 10
settle
state
