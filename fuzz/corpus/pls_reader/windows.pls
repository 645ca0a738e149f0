[playlist]
NumberOfEntries=2
File2=C:\Music\02.mp3
File1=..\Music\01.mp3
Title1=x
Length1=-1
Version=2
