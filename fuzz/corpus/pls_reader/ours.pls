[playlist]
File1=/music/a.mp3
Title1=A - B
Length1=215
NumberOfEntries=1
Version=2
