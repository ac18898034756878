# Rating and sharing on the desktop, with a book that names its store page and a
# tracking endpoint: the last page's rate button and the share box's open the store page
# and report "RATE_APP" (the box stays open); e-mail, Twitter and Facebook go out as a
# mailto: address and the networks' web share pages, each reported when it opens and
# when the desktop has taken it; SMS, which a desktop cannot send, gives its alert.
store set userName "Ann"
store set VideoShowed true
store set currentPath [0,0,105,0,1,2,106,3,4,5,7,9,11,14,107,16,17,19,21,23,25,27,29,32,41,44,47,108,49,51,109,52,110,111,53,54,112,113,55,56,57,58,59,60,61,62,63,64,114,65,67,70,71,72,73,74,115,75,76,77,78,80,116,82,84,86,88,90,92,94,95,96,117,97,98,118,99,100,101,119,102,120,103,104]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
relaunch
settle
tap 540 1457        # the page's rate button
frames 1
state
tap 540 1326        # Share
seconds 3
tap 540 528         # the box's rating button
frames 1
state
tap 540 701         # E-mail
frames 1
state
frames 1
state
seconds 1
tap 540 1326
seconds 3
tap 540 1219        # Twitter
frames 2
state
seconds 1
tap 540 1326
seconds 3
tap 540 1046        # Facebook
frames 2
state
seconds 1
tap 540 1326
seconds 3
tap 540 874         # SMS
frames 1
state
alert 0
tap 540 1392        # Cancel
seconds 1
state
