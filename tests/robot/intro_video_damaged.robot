# A first run on a book whose intro video is cut off half way: the frames it still holds
# play, then the intro goes on as if the video had ended and reveals the book.
frames 2
state
settle
state
