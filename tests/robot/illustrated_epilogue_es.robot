# Page 103 in Spanish: the Spanish snapshot, and the English words (child en) hidden
# on the animation; restored onto the page, both start requests fetch and the
# snapshot's arrival starts the page over.
store set language "es"
store set currentPath [0,0,105,0,1,103]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
shot epilogue_es.png
