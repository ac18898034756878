settle 30
drag 0 0 100 200 5 # a turn
tilt rotatedLeft
accel 0.5 -1e3 0
type Ana #1
key Return
app deactivate
store set userName "Ana"
seconds 0.25
state
