# Page 49: Nell's oil lamp. Each tap on it plays the next of its three steps (a spark
# that dies, the wick catching, the flame guttering out) and the fourth tap starts the
# cycle again with the spark.
store set currentPath [0,0,105,0,1,49]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
tap 540 873
frames 45
state
tap 540 873
frames 45
state
tap 540 873
frames 45
state
tap 540 873
frames 5
state
