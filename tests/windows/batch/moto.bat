@echo off
REM #jww
REM #c 寸法長さ指定 (無指定-->前回値 /L150) --> :/_/L
kavom.exe /M4 /L150 %1
