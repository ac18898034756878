# Page 65: the wireless. The version knob turns but plays nothing while the power is
# off; power on plays the selected recording on channel 5, fading in; the version knob
# then switches recordings; power off fades channel 5 out over a second.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ann"
relaunch
settle
state
tap 767 1108
seconds 1.1
state
tap 314 1108
frames 3
state
seconds 2
state
tap 767 1108
seconds 2.5
state
tap 314 1108
seconds 0.5
state
seconds 0.7
state
