# A new reader who has not touched the intro page for 6 s: the corner lifted to show
# where the page turns.
settle
seconds 6
frames 12
shot new-reader-hint.png
