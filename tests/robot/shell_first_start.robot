# A first start on an empty data folder: the intro page with the book hidden until the
# intro reports; a back turn there has nowhere to go; one turn; then an update to a
# new version forgets that progress.
state
frames 1
state
key Left            # back turn on the intro page: it has no predecessor on the path
frames 1
state
drag 1070 960 300 960 10
settle
state
store set versionNumber "0.9.0"
relaunch
state
frames 1
state
