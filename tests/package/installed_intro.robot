# Run from an unpacked package with no --book and no --data: the installed book opens
# on its intro page and the reader's data goes to the XDG data folder.
frames 10
state
