# Screenshot of death page 15: the Drowned have turned and the hands come up, just before the sheet falls back; then the hand dragged down the glass.
store set currentPath [0,0,105,0,1,2,106,3,4,6,8,10,13]
store set currentPathAccesMode [0,0,3,0,0,0,0,0,0,0,0,0,0]
store set VideoShowed true
store set userName "Ana"
relaunch
settle
drag 535 480 150 480 10
seconds 2.2
tap 520 930
seconds 1.8
shot page015-death.png
seconds 2
shot page015-death-glass.png
