# A new reader's first sight of the book: the intro page once the intro video has ended.
settle
seconds 2
shot intro-page-after-video.png
