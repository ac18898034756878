# flags: --platform ios
# The share box opened from the map on a platform whose sharing service is not there:
# every channel says so in its alert and the box stays open behind it; the rating
# button (no store page in the book: no prompt) leaves it open too; Cancel closes it and
# gives the tilt back.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
# The share badge: map (132, 918); screen x = 1080 - map y, y = map x.
tap 162 132
seconds 3
state
# Lying on its left side the panel is turned 90 degrees: slot i is at x = 972 - 172.8 i.
tap 799 960         # E-mail
frames 1
state
alert 0
tap 626 960         # SMS
frames 1
state
alert 0
tap 454 960         # Facebook
frames 1
state
alert 0
tap 281 960         # Twitter
frames 1
state
alert 0
tap 972 960         # the rating button
frames 1
state
tap 108 960         # Cancel
seconds 1
state
# The tilt works again: back to the book.
tilt default
seconds 3
settle
state
