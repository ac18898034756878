# A book whose name screen does not decode: page 0 asks, nothing can answer, and the reader
# reads on (the letter shown unaddressed, turning and tilting free) rather than being
# held on the page.
settle
drag 1070 960 300 960 10
settle
state
drag 1070 960 300 960 10
settle
state
