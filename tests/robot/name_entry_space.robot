# A single space is a name, as typed; and a name cannot grow past its length.
settle              # the intro page reports when its video is over
drag 1070 960 300 960 10
settle
type abcdefghijklmnopqrstuvwxyz
state
key Home
key Delete
type ABC
state
key End
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
type " "
key Return
seconds 2.5
state
