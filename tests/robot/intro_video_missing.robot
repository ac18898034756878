# A first run on a book without its intro video: the intro goes on as if the video had
# ended, 1 s after it starts, and reveals the book with "INIT_APP".
frames 2
state
settle
state
