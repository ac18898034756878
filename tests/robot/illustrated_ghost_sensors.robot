# Page 48: Nell's ghost floats freely round her whole cycle; a tap on her (Fantasma.Sensor1)
# sends her at once to frame 296, where she points the way, and a tap on her candle
# (Fantasma.Sensor2) to frame 594, where she lifts it towards the attic.
store set currentPath [0,0,105,0,1,48]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
frames 30
state
tap 555 288
frames 2
state
tap 751 390
frames 2
state
