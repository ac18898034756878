# Stored values the book cannot use: the reader gets out instead of failing at every
# launch. A path through a page the book does not have, then a language it lacks.
store set userName "Ann"
store set currentPath [0,0,105,0,1,2,121]
store set currentPathAccesMode [0,0,3,0,0,0,3]
relaunch
state
store set currentPath [0,0,105,0,1,2]
store set currentPathAccesMode [0,0,3,0,0,0]
store set language "fr"
relaunch
state
