# flags: --load-frames 60
# A reading restored on page 41: both start requests fetch the animation; when the
# snapshot arrives every sound stops, the soundtrack plan resumes, the restore key is
# spent and the page starts again from the beginning.
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
relaunch
state
frames 59
state
frames 1
state
settle
state
tap 620 400
seconds 2
state
