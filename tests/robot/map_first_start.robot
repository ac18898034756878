# The map of a first reading: the intro page and page 0, the line between them, 1 % read.
# The furthest node lies left of three menu widths, so the strip cannot be dragged.
settle              # the intro page plays its video (or finds it missing), then reports
state
store set userName "Ann"
drag 1070 960 300 960 10
settle
tilt rotatedLeft
seconds 3
settle
state
# Along the strip towards its right end (screen y grows with the map's x on this side).
drag 540 1700 540 300 20
seconds 2
state
shot map_first_start.png
