@REM ¡–@’l‚ð¡–@ü‚Ì”½‘Î‘¤‚ÖˆÚ‚µ‚Ä180‹‰ñ“]‚·‚é (Kavo /M2)
REM #jww
REM #cd
REM #h1
REM #g1
REM #e
@echo off
copy /y jwc_temp.txt temp.txt >nul
if errorlevel 1 exit /b 1
kavom.exe /M2
