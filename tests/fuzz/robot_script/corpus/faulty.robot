frames -1
tap x 1
