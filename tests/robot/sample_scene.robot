# The runtime's sample scene: its entrance tween, a touch, a shot.
frames 10
shot out.png
state
tap 540 960
state
settle
shot settled.png
state
