@echo off
REM #jww
REM #c 寸法長さ指定 (無指定-->前回値 /L150) --> :/_/L
kavom.exe /M4 /L150 %1
REM The bare batch file of the test windows.batch-flow: unlike dist\moto.bat, which users get, it copies no file, so the saki.bat it leaves is there to read and run.
