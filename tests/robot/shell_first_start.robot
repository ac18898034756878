# A first start on an empty data folder: the intro page with the book hidden until the
# intro reports; a back turn there has nowhere to go; one turn; then an update to a
# new version forgets that progress.
state
settle              # the intro page plays its video (or finds it missing), then reports
state
key Left            # the intro page has no back strip (and no predecessor on the path)
frames 1
state
drag 1070 960 300 960 10
settle
state
store set versionNumber "0.9.0"
relaunch
state
settle
state
