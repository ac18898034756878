# The credits box from the map's information badge: its captions in both languages, the
# gap above Cancel, Cancel and a tap beside the buttons closing it, the web button
# opening the book's web site, the credits button handing over to the map's credits,
# and the panel's place when the device lies on its right side.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
store set VideoShowed true
relaunch
settle
tilt rotatedLeft
seconds 3
settle
# The information badge: map (348, 918); screen x = 1080 - map y, y = map x.
tap 162 348
seconds 3
state
shot credits_box.png
# Slots at x = 799 (Credits), 626 (web), [454 is the gap], 281 (Cancel).
tap 281 960
seconds 1
state
tap 162 348
seconds 3
tap 540 200         # on the dimmer, beside the panel
seconds 1
state
tap 162 348
seconds 3
tap 454 960         # the gap: the dimmer's, so it closes too
seconds 1
state
tap 162 348
seconds 3
tap 626 960         # web
frames 1
state
seconds 1
tap 162 348
seconds 3
tap 799 960         # Credits
frames 1
state
settle
state
# In Spanish, with the device on its right side: the panel's far edge at half the
# screen's height.
tilt default
seconds 3
settle
store set language "es"
relaunch
settle
tilt rotatedRight
seconds 3
settle
# On its right side the map is turned the other way: screen x = map y, y = 1920 - map x.
tap 918 1572
seconds 3
state
