# A first run: the intro video plays over a screen that shows nothing of the book, with
# the strips off; when the video's 24 s have passed (it starts 1 s after the page) the
# intro reports "INIT_APP" once, the book shows with the intro's thumbnail and the strips.
# A second run reveals the book at once with "INIT_APP_NOCAPTURE" and no video; the
# English line lies over the Spanish one only in English.
frames 2
state
seconds 12.5
shot intro-half-way.png
state
frames 373
state
frames 1
state
settle
shot intro-page.png
state
relaunch
frames 1
state
store set language "es"
relaunch
settle
state
