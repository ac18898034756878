# Early in a first reading, for the map's screenshot: the intro, page 0 with a name, one
# more turn, then the device on its side.
settle
store set userName "Ann"
drag 1070 960 300 960 10
settle
drag 1070 960 300 960 10
settle
tilt rotatedLeft
seconds 3
settle
shot map-early.png
