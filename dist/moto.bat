@REM 指定長さ以下の寸法の寸法値を寸法線の反対側へ移す (Kavo /M4)
REM #jww
REM #cd
REM #h1
REM #g1
REM #c 寸法長さ指定 (無指定-->前回値 /L100) --> :/_/L
REM #e
@echo off
copy /y jwc_temp.txt temp.txt >nul
if errorlevel 1 exit /b 1
kavom.exe /M4 /L100 %1
REM 長さを入力した回は Kavo が saki.bat を作る。最後の行まで書けていれば、次回のためにこのファイルへコピーして削除する (コピーと終了は同じ行で行う)
(if exist saki.bat (%SystemRoot%\system32\find.exe "kavom.exe /M4 " saki.bat >nul & if not errorlevel 1 (%SystemRoot%\system32\find.exe "REM Kavo%%end" saki.bat >nul & if not errorlevel 1 (copy /y saki.bat moto.bat >nul & if not errorlevel 1 del saki.bat)))) & exit /b 0
REM Kavo%end
