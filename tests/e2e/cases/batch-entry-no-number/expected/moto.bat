@echo off
REM #jww
REM #c 寸法長さ指定 (無指定-->前回値 /L100) --> :/_/L
copy jwc_temp.txt temp.txt
  kavom.exe /M2 /L100 %1 > nul
rem #c other words
REM	#c tab
REM #C upper
KAVOM.EXE /M4 /L1 %1
"kavom.exe" /M4
c:\jww\kavom.exe /M4
kavom.exe #c

last line without line end