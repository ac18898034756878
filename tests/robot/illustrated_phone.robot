# Page 95: the phone buzzes by itself (its vibration clip plays, sound on) until a tap
# answers it: the vibration is silenced and stopped, and the screen's light plays to
# frame 90 and stays.
store set currentPath [0,0,105,0,1,95]
store set currentPathAccesMode [0,0,3,0,0,1]
store set VideoShowed true
relaunch
settle
state
tap 540 1300
seconds 4
state
