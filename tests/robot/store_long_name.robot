# A store holding a name longer than anyone can type (240 characters, no spaces; a
# million took minutes to lay out): the name is kept in a copy of the store and the book
# asks for it again on page 0.
store set currentPath [0,0,105]
store set currentPathAccesMode [0,0,3]
store set VideoShowed true
store set userName "NellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNellNell"
relaunch
settle
drag 1070 960 300 960 10
settle
state
