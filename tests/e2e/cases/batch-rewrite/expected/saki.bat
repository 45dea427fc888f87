@echo off
REM #jww
REM #c 寸法長さ指定 (無指定-->前回値 /L80) --> :/_/L
copy jwc_temp.txt temp.txt
kavom.exe /M4 /L80 %1
REM #c 寸法長さ指定 (無指定-->前回値 /L80) --> :/_/L
REM	#c tab
REM #C upper
KAVOM.EXE /M4 /L1 %1
"kavom.exe" /M4
c:\jww\kavom.exe /M4
REM #c 寸法長さ指定 (無指定-->前回値 /L80) --> :/_/L

last line without line end
