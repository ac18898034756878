# The tilt watcher's bands (angle = atan2(y, -x); readings every 333 ms) and the switch
# between the book and the map behind the black curtain. The reader stands on page 4,
# past the start, so the watcher listens.
store set currentPath [0,0,105,0,1,2,106,3,4]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0]
relaunch
accel 0 1 0                  # upright, angle pi/2
frames 10
state
accel -0.8776 0.4794 0       # angle 0.5, between the bands
frames 10
state
accel 0.8011 0.5985 0        # angle 2.5, short of the left band
frames 10
state
accel 0.3 0.1 0.95           # would be on its left side, but lies nearly flat
frames 10
state
accel 0.9585 0.2875 0        # angle 2.85: on its left side
frames 10
state
frames 29
state
frames 1
state
tilt rotatedRight            # straight to the other side while the map shows
frames 10
state
tilt upsideDown              # angle -pi/2, between the bands
frames 10
state
tilt default
frames 10
state
frames 30
state
