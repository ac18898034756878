# A name with markup characters is the reader's own: it is stored and shown exactly as
# typed, never read as markup or as a token. A second launch with a name stored shows
# page 0 at once, with no name screen.
settle              # the intro page reports when its video is over
drag 1070 960 300 960 10
settle
type <b>Ann</b> &amp; Jo#n#
key Return
seconds 2.5
state
relaunch
frames 1
drag 1070 960 300 960 10
settle
state
