# flags: --platform android
# documents: Android/obb/com.gloamwick.demo/main.1000000.com.gloamwick.demo.obb = @expansion
# On Android the book's pictures and animations come in the expansion archive: the
# loading picture shows for the second before it is unpacked, then the book comes up and
# its intro page plays from the unpacked animations; a second start does the same.
frames 5
state
shot expansion_loading.png
seconds 1
settle
state
relaunch
frames 5
state
seconds 1
settle
state
