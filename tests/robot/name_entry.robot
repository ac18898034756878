# A first reading reaches page 0: the name screen comes up over the hidden letter and
# the device stays locked. The untouched placeholder and an empty field are refused
# with the alert; the other language's placeholder is a name like any other. Once
# accepted the screen fades for good, the letter is addressed to the reader, and
# tilting works again.
settle              # the intro page reports when its video is over
drag 1070 960 300 960 10
frames 16
state
settle
state
tap 540 1283        # the Go seal, the placeholder untouched
frames 1
state
alert 0
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key BackSpace
key Return          # Return confirms as the seal does: the field is empty
frames 1
state
alert 0
type Tu nombre
state
key Return
frames 1
state
seconds 2
state
tilt rotatedLeft
seconds 3
state
