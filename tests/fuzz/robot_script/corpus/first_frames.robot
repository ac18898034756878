# The first frames of whatever app the executable runs: a shot, a touch, another shot.
# robot_repeatable runs this twice and wants the same bytes.
frames 10
shot out.png
state
tap 540 960
frames 5
shot later.png
state
